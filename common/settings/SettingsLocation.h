#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrin {

inline constexpr std::string_view kSettingsFileName = "kavrin.ini";
// The folder under the user's config home that holds the file.
inline constexpr std::string_view kSettingsFolderName = "kavrin";

// The folder of the running executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutableDirectory();

// configHome/kavrin/kavrin.ini, unless a kavrin.ini already exists in exeDir: a portable copy
// keeps its settings beside itself only when it was given a file there. A program folder is
// thus never written into just because it is writable (a copy in /usr/bin run as root).
// Empty when neither applies (no home known).
std::filesystem::path SettingsFilePathFor(const std::filesystem::path& exeDir,
                                          const std::filesystem::path& configHome);

// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config (the password entry's home when
// HOME is unset); empty when no home is known.
std::filesystem::path UserConfigHome();

// $HOME, else the password entry's home; empty when neither is known.
std::filesystem::path UserHome();

// SettingsFilePathFor(ExecutableDirectory(), UserConfigHome()).
std::filesystem::path SettingsFilePath();

// Call before writing settingsFile (false for an empty one). When it lies in configHome/kavrin/ and
// that folder is missing, creates it (and a missing config home) with mode 0700. Any other missing
// folder (the program's own) is not created: nothing is to be written then. True when the folder
// exists.
bool EnsureSettingsFolderFor(const std::filesystem::path& settingsFile,
                             const std::filesystem::path& configHome);
bool EnsureSettingsFolder(const std::filesystem::path& settingsFile);

}  // namespace kavrin
