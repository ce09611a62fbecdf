#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/settings/SiteRoot.h"

namespace kavrin {

// What kavrin writes on stderr before any window, in Japanese or English by the rule --help
// follows (common/text/UserLanguage.h). Each is one line, with the program's name in front.

// --site-root was given a text that is no site address; given is shown as ReadableText.
std::string SiteRootRefusedText(bool japanese, std::string_view given, SiteRootFault fault);
// The address given with --site-root could not be saved in settingsFile.
std::string SiteRootNotSavedText(bool japanese, const std::filesystem::path& settingsFile);
// An answer on stdout (--help, --version) could not be written (errno error).
std::string WriteErrorText(bool japanese, int error);

}  // namespace kavrin
