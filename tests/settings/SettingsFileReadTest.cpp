// The settings file is read once, and only when it is a regular file within the bound.
#include "common/settings/SettingsFileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/settings/IniFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Reads in a child that an alarm ends, so that a read that blocks fails the test instead of
// hanging it. The child's exit code is the fault.
int FaultInChild(const std::filesystem::path& path) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        // The fault's enumeration value becomes the exit code. A child ended by the alarm has not
        // exited normally, so FaultInChild returns -1 and matches no case.
        _exit(static_cast<int>(ReadSettingsFile(path).fault));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadSettingsFile, RefusesAnythingButARegularFileWithinTheBoundWithoutBlocking) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "folder.ini");
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.ini");
    std::filesystem::create_symlink("fifo.ini", folder / "fifo-link.ini");
    // One byte over the bound; a file of exactly kMaxSettingsFileBytes is read in the next test.
    WriteBytes(folder / "large.ini", std::string(kMaxSettingsFileBytes + 1, 'x'));
    const struct {
        const char* name;
        SettingsFileFault fault;
    } cases[] = {
        {"folder.ini", SettingsFileFault::Folder},
        {"fifo.ini", SettingsFileFault::NotRegularFile},
        {"fifo-link.ini", SettingsFileFault::NotRegularFile},
        {"zero.ini", SettingsFileFault::NotRegularFile},
        {"large.ini", SettingsFileFault::TooLarge},
    };
    // Each path is first read in a child, which cannot hang the test. It is then read in process
    // to check that a refused file still counts as existing, so callers can tell it from a missing
    // one, and that it yields no bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(FaultInChild(folder / c.name), static_cast<int>(c.fault)) << c.name;
        const auto read = ReadSettingsFile(folder / c.name);
        EXPECT_TRUE(read.exists) << c.name;
        EXPECT_TRUE(read.bytes.empty()) << c.name;
    }
}

TEST(ReadSettingsFile, ReadsARegularFileUpToTheBoundAndFollowsTheUsersLink) {
    const TempFolder folder;
    const std::string full(kMaxSettingsFileBytes, 'x');
    WriteBytes(folder / "full.ini", full);
    std::filesystem::create_directory(folder / "dotfiles");
    WriteBytes(folder / "dotfiles" / "kavrin.ini", "[Config]\r\nArea=1\r\n");
    // The relative target resolves against the link's folder, and a link the user owns is
    // followed.
    std::filesystem::create_symlink("dotfiles/kavrin.ini", folder / "kavrin.ini");

    auto read = ReadSettingsFile(folder / "full.ini");
    EXPECT_EQ(read.fault, SettingsFileFault::None);
    EXPECT_EQ(read.bytes, full);
    read = ReadSettingsFile(folder / "kavrin.ini");
    EXPECT_EQ(read.fault, SettingsFileFault::None);
    EXPECT_EQ(read.bytes, "[Config]\r\nArea=1\r\n");

    // A path that runs through a regular file, like a missing name, counts as absent and not as a
    // fault.
    for (const auto* missing : {"missing.ini", "full.ini/kavrin.ini"}) {
        read = ReadSettingsFile(folder / missing);
        EXPECT_FALSE(read.exists) << missing;
        EXPECT_EQ(read.fault, SettingsFileFault::None) << missing;
    }
    // Our own dangling link is simply absent, unlike the planted dangling link in the next test,
    // which is a ForeignLink.
    std::filesystem::create_symlink("nowhere.ini", folder / "dangling.ini");
    EXPECT_FALSE(ReadSettingsFile(folder / "dangling.ini").exists);
}

// Links in a sticky world-writable folder (like /tmp) follow the kernel's protected-symlinks
// rule, whether or not the system turns it on: only our own links and the folder owner's.
TEST(ReadSettingsFile, FollowsAnotherUsersLinkInAStickyWorldWritableFolderNever) {
    const TempFolder folder;
    const auto shared = folder / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(folder / "private");
    // Sticky and writable by everyone, so any user may plant a link there.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    WriteBytes(folder / "victim.ini", "[Config]\r\nArea=1\r\n");
    // Any uid other than ours, used to own the planted links.
    const uid_t other = geteuid() + 4242;
    // A foreign link in the sticky folder is refused even when it dangles. Our own link there, or
    // a foreign one in an ordinary folder, is followed. Our link whose target is a planted link is
    // refused as well.
    const struct {
        std::filesystem::path link;
        const char* target;
        bool ours;
        SettingsFileFault fault;
    } cases[] = {
        {shared / "planted.ini", "../victim.ini", false, SettingsFileFault::ForeignLink},
        {shared / "planted-dangling.ini", "../nothing.ini", false, SettingsFileFault::ForeignLink},
        {shared / "own.ini", "../victim.ini", true, SettingsFileFault::None},
        {folder / "private" / "other.ini", "../victim.ini", false, SettingsFileFault::None},
        // Our link leading through a planted one.
        {folder / "via.ini", "shared/planted.ini", true, SettingsFileFault::ForeignLink},
    };
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, c.link);
        // lchown changes the owner of the link itself rather than its target, and only root may
        // give a link away.
        if (!c.ours && lchown(c.link.c_str(), other, static_cast<gid_t>(-1)) != 0) {
            GTEST_SKIP() << "giving a link to another user needs root";
        }
    }
    for (const auto& c : cases) {
        const auto read = ReadSettingsFile(c.link);
        EXPECT_EQ(read.fault, c.fault) << c.link;
        // Every refused link still counts as existing, so nothing treats it as a free name to
        // create.
        EXPECT_TRUE(read.exists) << c.link;
    }
    // Nothing is written through the planted links either, not even a new file.
    for (const auto* name : {"planted.ini", "planted-dangling.ini"}) {
        IniFile ini(shared / name);
        // An IniFile opened through a planted link refuses to write.
        EXPECT_FALSE(ini.WriteString("Config", "Area", "0")) << name;
    }
    EXPECT_EQ(ReadBytes(folder / "victim.ini"), "[Config]\r\nArea=1\r\n");
    // The planted dangling link would have created this file had the write gone through.
    EXPECT_FALSE(std::filesystem::exists(folder / "nothing.ini"));
}

TEST(ReadSettingsFile, AFileThatCannotBeReadSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", "[Config]\r\n");
    // With no permissions, opening fails, and the read reports the errno it got.
    std::filesystem::permissions(folder / "kavrin.ini", std::filesystem::perms::none);
    const auto read = ReadSettingsFile(folder / "kavrin.ini");
    EXPECT_EQ(read.fault, SettingsFileFault::ReadFailed);
    EXPECT_EQ(read.error, EACCES);
}

// A file that could not be read whole is never replaced: the user's file stays as it is.
TEST(IniFile, NeverWritesOverAFileItRefusedToRead) {
    const TempFolder folder;
    // The Area key is at the start and the padding pushes the size past the bound, so a partial
    // read would find the key. ReadString must still give the default.
    const std::string large = "[Config]\r\nArea=1\r\n" + std::string(kMaxSettingsFileBytes, ';');
    WriteBytes(folder / "large.ini", large);
    std::filesystem::create_directory(folder / "folder.ini");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.ini");
    // One file too large, one folder and one link to an endless device, each refused on reading.
    for (const auto* name : {"large.ini", "folder.ini", "zero.ini"}) {
        IniFile ini(folder / name);
        EXPECT_NE(ini.Fault(), SettingsFileFault::None) << name;
        EXPECT_EQ(ini.ReadString("Config", "Area", "<default>"), "<default>") << name;
        EXPECT_FALSE(ini.WriteString("Config", "Area", "0")) << name;
    }
    EXPECT_EQ(ReadBytes(folder / "large.ini"), large);
    // The link is still a link, not a regular file put in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "zero.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "folder.ini"));
}

}  // namespace
}  // namespace kavrin
