#pragma once

#include <filesystem>
#include <string_view>

namespace kavrin {

inline constexpr std::string_view kSettingsFileName = "kavrin.ini";
// The folder under the user's config home that holds the file when the program's own folder
// cannot.
inline constexpr std::string_view kSettingsFolderName = "kavrin";

// The folder of the running executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutableDirectory();

// kavrin.ini in exeDir when that folder is writable or the file already exists there, else
// configHome/kavrin/kavrin.ini. An installed copy in a system folder thus keeps its settings
// per user, while a copy unpacked anywhere writable keeps them beside itself.
std::filesystem::path SettingsFilePathFor(const std::filesystem::path& exeDir,
                                          const std::filesystem::path& configHome);

// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config (the password entry's home when
// HOME is unset); empty when no home is known.
std::filesystem::path UserConfigHome();

// SettingsFilePathFor(ExecutableDirectory(), UserConfigHome()).
std::filesystem::path SettingsFilePath();

// Call before writing settingsFile. When it lies in configHome/kavrin/ and that folder is
// missing, creates it (and a missing config home) with mode 0700. Any other missing folder (the
// program's own) is not created: nothing is to be written then. True when the folder exists.
bool EnsureSettingsFolderFor(const std::filesystem::path& settingsFile,
                             const std::filesystem::path& configHome);
bool EnsureSettingsFolder(const std::filesystem::path& settingsFile);

}  // namespace kavrin
