#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kavrin {

// A settings file holds a few hundred bytes; one far beyond that is no settings file of ours.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Why a settings file that is there was not read.
enum class SettingsFileFault {
    None,
    Folder,          // the name is a folder's
    NotRegularFile,  // a FIFO, a device or a socket: never opened
    ForeignLink,     // another user's link in a sticky world-writable folder (MayFollowLinks)
    TooLarge,        // over kMaxSettingsFileBytes
    ReadFailed,      // opening or reading failed; error holds errno
};

struct SettingsFileRead {
    bool exists = false;  // false: there is no file, and every setting takes its default
    std::string bytes;    // empty unless the file was read
    SettingsFileFault fault = SettingsFileFault::None;
    int error = 0;
};

// Reads the settings file whole, once. A symbolic link is followed, so a link the user made to
// their own file keeps working, unless it is another user's link in a sticky world-writable
// folder (MayFollowLinks): since a refused file is never written, such a link can choose
// neither what is read nor what is replaced. Only a regular file is opened, and never more
// than kMaxSettingsFileBytes of it is read: a FIFO or a device can neither block the program
// nor fill its memory.
SettingsFileRead ReadSettingsFile(const std::filesystem::path& path);

}  // namespace kavrin
