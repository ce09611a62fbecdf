/*
 * Checks where the settings file lives and how its folder is made. SettingsFilePathFor(exeDir,
 * configHome) picks exeDir/kavrin.ini when that file already exists, else
 * configHome/kavrin/kavrin.ini, else an empty path when there is no config home. UserConfigHome
 * takes the config home from XDG_CONFIG_HOME when it is absolute and from HOME otherwise.
 * EnsureSettingsFolderFor creates the file's folder only under the config home, owner-only.
 */
#include "common/settings/SettingsLocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

// Where the file is for a program folder in each state: beside the program only when a file is
// already there, whatever the folder's permissions; otherwise in the config home.
struct LocationCase {
    // Case label, shown by PrintTo in failure messages.
    const char* name;
    // Whether a file is put beside the program before the mode is set.
    bool fileBeside;
    // Mode given to the program folder after any file is written.
    fs::perms folderMode;
    bool besideExpected;
};

// Lets googletest print a case by its label rather than its raw bytes.
void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocation, BesideTheProgramOnlyWhenAFileIsThere) {
    const auto& c = GetParam();
    const TempFolder folder;
    const auto exeDir = folder / "bin";
    fs::create_directory(exeDir);
    // Written before the mode change, so a read-only folder can still hold a file.
    if (c.fileBeside) WriteBytes(exeDir / "kavrin.ini", "[Config]\r\n");
    fs::permissions(exeDir, c.folderMode);
    const auto expected =
        c.besideExpected ? exeDir / "kavrin.ini" : fs::path("/home/u/.config/kavrin/kavrin.ini");
    // The config home here need not exist; only the program folder is examined.
    EXPECT_EQ(SettingsFilePathFor(exeDir, "/home/u/.config"), expected);
    // Restores write access so the temporary folder can be removed.
    fs::permissions(exeDir, fs::perms::owner_all);
}

// Listable and enterable but not writable, so an existing file is still found.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::owner_exec;
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLocation,
    ::testing::Values(LocationCase{"writable folder, no file", false, fs::perms::owner_all, false},
                      LocationCase{"read-only folder, no file", false, kReadOnly, false},
                      LocationCase{"writable folder with a file", true, fs::perms::owner_all, true},
                      LocationCase{"read-only folder with a file", true, kReadOnly, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SettingsLocationEdge, MissingProgramFolderOrNoHome) {
    const TempFolder folder;
    EXPECT_EQ(SettingsFilePathFor(folder / "gone", "/home/u/.config"),
              fs::path("/home/u/.config/kavrin/kavrin.ini"));
    EXPECT_EQ(SettingsFilePathFor({}, "/home/u/.config"),
              fs::path("/home/u/.config/kavrin/kavrin.ini"));
    // No home: nothing at all rather than the program's folder or the current one.
    EXPECT_EQ(SettingsFilePathFor(folder.Path(), {}), fs::path());
    WriteBytes(folder / "kavrin.ini", "");
    // Even with no home, a file beside the program is still used.
    EXPECT_EQ(SettingsFilePathFor(folder.Path(), {}), folder / "kavrin.ini");
    // An empty settings path gives no folder to make.
    EXPECT_FALSE(EnsureSettingsFolderFor({}, {}));
}

TEST(UserConfigHome, FollowsAnAbsoluteXdgConfigHomeElseHome) {
    const ScopedEnvironment home("HOME", "/home/someone");
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(UserConfigHome(), fs::path("/srv/config"));
    }
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "relative/config");
        // A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config.
        EXPECT_EQ(UserConfigHome(), fs::path("/home/someone/.config"));
    }
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(UserConfigHome(), fs::path("/home/someone/.config"));
    }
}

fs::perms PermissionsOf(const fs::path& path) {
    // Masks off everything but the 0777 bits so the comparison with owner_all is exact.
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(EnsureSettingsFolder, CreatesAPrivateFolderInTheConfigHome) {
    const TempFolder folder;
    const auto configHome = folder / "home" / ".config";
    const auto settings = configHome / "kavrin" / "kavrin.ini";
    ASSERT_TRUE(EnsureSettingsFolderFor(settings, configHome));
    EXPECT_TRUE(fs::is_directory(configHome / "kavrin"));
    EXPECT_EQ(PermissionsOf(configHome / "kavrin"), fs::perms::owner_all);
    // The missing config home is created owner-only too, not just the program's own folder.
    EXPECT_EQ(PermissionsOf(configHome), fs::perms::owner_all);
    EXPECT_TRUE(EnsureSettingsFolderFor(settings, configHome));  // already there
}

TEST(EnsureSettingsFolder, LeavesAMissingProgramFolderMissing) {
    const TempFolder folder;
    const auto exeDir = folder / "bin";
    // A path outside the config home has its folder left uncreated, and the call reports false.
    EXPECT_FALSE(EnsureSettingsFolderFor(exeDir / "kavrin.ini", folder / ".config"));
    EXPECT_FALSE(fs::exists(exeDir));
    // A folder that already exists is accepted even outside the config home.
    EXPECT_TRUE(EnsureSettingsFolderFor(folder / "kavrin.ini", folder / ".config"));
}

TEST(ExecutableDirectory, HoldsTheRunningProgram) {
    const auto folder = ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    // The test binary is settings_tests, so its own folder must hold it.
    EXPECT_TRUE(fs::exists(folder / "settings_tests"));
}

}  // namespace
}  // namespace kavrin
