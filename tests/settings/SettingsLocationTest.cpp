#include "common/settings/SettingsLocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "tests/settings/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"

namespace kavrin {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

TEST(SettingsFilePathFor, StaysBesideTheProgramWhenThatFolderIsWritable) {
    const TempFolder folder;
    EXPECT_EQ(SettingsFilePathFor(folder.Path(), "/home/u/.config"), folder / "kavrin.ini");
}

TEST(SettingsFilePathFor, MovesToTheConfigHomeWhenTheProgramFolderIsUnusable) {
    const TempFolder folder;
    EXPECT_EQ(SettingsFilePathFor(folder / "gone", "/home/u/.config"),
              fs::path("/home/u/.config/kavrin/kavrin.ini"));
    EXPECT_EQ(SettingsFilePathFor({}, "/home/u/.config"),
              fs::path("/home/u/.config/kavrin/kavrin.ini"));
}

TEST(SettingsFilePathFor, ReadOnlyProgramFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
    const TempFolder folder;
    const auto exeDir = folder / "bin";
    fs::create_directory(exeDir);
    fs::permissions(exeDir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SettingsFilePathFor(exeDir, "/home/u/.config"),
              fs::path("/home/u/.config/kavrin/kavrin.ini"));

    fs::permissions(exeDir, fs::perms::owner_all);
    WriteBytes(exeDir / "kavrin.ini", "[Config]\r\n");
    fs::permissions(exeDir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SettingsFilePathFor(exeDir, "/home/u/.config"), exeDir / "kavrin.ini");
    fs::permissions(exeDir, fs::perms::owner_all);
}

TEST(UserConfigHome, FollowsAnAbsoluteXdgConfigHomeElseHome) {
    const ScopedEnvironment home("HOME", "/home/someone");
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(UserConfigHome(), fs::path("/srv/config"));
    }
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(UserConfigHome(), fs::path("/home/someone/.config"));
    }
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(UserConfigHome(), fs::path("/home/someone/.config"));
    }
}

fs::perms PermissionsOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(EnsureSettingsFolder, CreatesAPrivateFolderInTheConfigHome) {
    const TempFolder folder;
    const auto configHome = folder / "home" / ".config";
    const auto settings = configHome / "kavrin" / "kavrin.ini";
    ASSERT_TRUE(EnsureSettingsFolderFor(settings, configHome));
    EXPECT_TRUE(fs::is_directory(configHome / "kavrin"));
    EXPECT_EQ(PermissionsOf(configHome / "kavrin"), fs::perms::owner_all);
    EXPECT_EQ(PermissionsOf(configHome), fs::perms::owner_all);
    EXPECT_TRUE(EnsureSettingsFolderFor(settings, configHome));  // already there
}

TEST(EnsureSettingsFolder, LeavesAMissingProgramFolderMissing) {
    const TempFolder folder;
    const auto exeDir = folder / "bin";
    EXPECT_FALSE(EnsureSettingsFolderFor(exeDir / "kavrin.ini", folder / ".config"));
    EXPECT_FALSE(fs::exists(exeDir));
    EXPECT_TRUE(EnsureSettingsFolderFor(folder / "kavrin.ini", folder / ".config"));
}

TEST(ExecutableDirectory, HoldsTheRunningProgram) {
    const auto folder = ExecutableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "settings_tests"));
}

}  // namespace
}  // namespace kavrin
