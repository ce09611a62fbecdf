#pragma once

#include <filesystem>
#include <string_view>

namespace kavrin {

// Replaces the file at path with content so that a reader, a crash or a full disk sees either
// the old file whole or the new one whole, never a mix: the content goes to a new file beside
// it (unique name, flushed to disk) that is then renamed over it. An existing file keeps its
// permission bits; a new one gets 0666 less the umask, as a plain create would. A symbolic
// link is followed and its target replaced, so the link the user made stays. False when any
// step fails (the old file is then untouched and the temporary file gone), or when the
// existing file is not writable by us.
bool ReplaceFile(const std::filesystem::path& path, std::string_view content);

}  // namespace kavrin
