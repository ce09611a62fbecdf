/*
 * Decides where the settings file lives and creates its folder when needed. SettingsFilePath
 * combines the executable's folder with the user's config home, which is found from
 * XDG_CONFIG_HOME, HOME or the password database, in that order. EnsureSettingsFolder runs before
 * a write and only creates the config-home folder that SettingsFilePathFor would choose.
 */
#include "common/settings/SettingsLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace kavrin {

namespace {

std::filesystem::path HomeFromPasswordEntry() {
    // An entry too large for this buffer makes getpwuid_r fail, which yields an empty home.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

bool MakePrivateFolder(const std::filesystem::path& folder) {
    // EEXIST counts as success even when the existing name is not a folder; the final is_directory
    // check in the caller catches that.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path();
}

std::filesystem::path SettingsFilePathFor(const std::filesystem::path& exeDir,
                                          const std::filesystem::path& configHome) {
    const auto beside = exeDir / kSettingsFileName;
    std::error_code error;
    if (!exeDir.empty() && std::filesystem::exists(beside, error)) return beside;
    // Without any home there is no place of the user's: no file is read or written then.
    if (configHome.empty()) return {};
    return configHome / kSettingsFolderName / kSettingsFileName;
}

std::filesystem::path UserConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        const std::filesystem::path configHome(xdg);
        // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and HOME
        // is used instead.
        if (configHome.is_absolute()) return configHome;
    }
    const auto home = UserHome();
    if (home.empty()) return {};
    return home / ".config";
}

std::filesystem::path UserHome() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return HomeFromPasswordEntry();
}

std::filesystem::path SettingsFilePath() {
    return SettingsFilePathFor(ExecutableDirectory(), UserConfigHome());
}

bool EnsureSettingsFolderFor(const std::filesystem::path& settingsFile,
                             const std::filesystem::path& configHome) {
    const auto folder = settingsFile.parent_path();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    // Only the folder that SettingsFilePathFor builds under the config home may be created. For
    // example, /opt/app/kavrin.ini with /opt/app missing returns false.
    if (configHome.empty() || folder != configHome / kSettingsFolderName) return false;

    // Create the missing folders from the outermost one inwards.
    std::vector<std::filesystem::path> missing;
    // Walks outwards, collecting the folders that do not exist yet, and stops at the root, whose
    // parent is itself.
    for (auto at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!MakePrivateFolder(*it)) return false;
    }
    return std::filesystem::is_directory(folder, error);
}

bool EnsureSettingsFolder(const std::filesystem::path& settingsFile) {
    return EnsureSettingsFolderFor(settingsFile, UserConfigHome());
}

}  // namespace kavrin
