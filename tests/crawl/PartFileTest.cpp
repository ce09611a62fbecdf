// The part file of a run and the output it replaces: which links at the output are followed,
// what is never replaced or opened, and the part file's mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/ProtectedSymlinks.h"
#include "crawl/OutputTarget.h"
#include "crawl/PartFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kMe = 1000;
constexpr uid_t kOther = 1001;
constexpr uid_t kNobody = 65534;

TEST(MayFollowLink, FollowsTheKernelsRuleForStickyWorldWritableFolders) {
    struct Case {
        const char* name;
        uid_t linkOwner;
        uid_t folderOwner;
        mode_t folderMode;
        bool followed;
    };
    const Case cases[] = {
        {"ownLinkInTmp", kMe, 0, 01777, true},
        {"othersLinkInTmp", kOther, 0, 01777, false},
        {"folderOwnersLinkInTheirStickyFolder", kOther, kOther, 01777, true},
        {"othersLinkInWorldWritableFolderWithoutStickyBit", kOther, 0, 0777, true},
        {"othersLinkInStickyFolderNotWorldWritable", kOther, 0, 01775, true},
        {"othersLinkInPrivateFolder", kOther, kMe, 0700, true},
        {"rootsLinkInTmp", 0, 0, 01777, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayFollowLink(c.linkOwner, c.folderOwner, c.folderMode, kMe), c.followed)
            << c.name;
    }
}

bool RunsAsRoot() {
    return ::geteuid() == 0;
}

// A world-writable folder with the sticky bit, like /tmp.
class SharedFolder {
public:
    SharedFolder() { fs::permissions(folder_.Path(), static_cast<fs::perms>(01777)); }
    const fs::path& Path() const { return folder_.Path(); }
    fs::path operator/(const fs::path& name) const { return folder_ / name; }

private:
    TempFolder folder_;
};

// Planting links that belong to another user takes root; so does the rule's other half.
TEST(ResolveOutputTarget, FollowsOnlyLinksTheKernelWouldFollow) {
    if (!RunsAsRoot()) GTEST_SKIP() << "needs root to plant another user's link";
    const TempFolder mine;
    const fs::path victim = mine / "important.txt";
    WriteBytes(victim, "mine");

    const SharedFolder shared;
    const fs::path planted = shared / "venues.csv";
    fs::create_symlink(victim, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    PartFileFailure failure;
    EXPECT_FALSE(ResolveOutputTarget(planted, failure));
    EXPECT_EQ(failure.reason, PartFileFailure::Reason::LinkNotFollowed);
    EXPECT_EQ(failure.path, planted.string());
    EXPECT_EQ(failure.folder, shared.Path().string());

    // The same link is followed where the kernel would: made by the user running the program,
    // or by the owner of the sticky folder, or in a folder that is not sticky.
    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(ResolveOutputTarget(planted, failure), victim);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(shared.Path().c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(ResolveOutputTarget(planted, failure), victim);
    ASSERT_EQ(::chown(shared.Path().c_str(), 0, 0), 0);
    fs::permissions(shared.Path(), static_cast<fs::perms>(0777));
    EXPECT_EQ(ResolveOutputTarget(planted, failure), victim);
    fs::permissions(shared.Path(), static_cast<fs::perms>(01777));

    // A link of one's own that leads to a planted one: the planted one is named.
    const fs::path own = mine / "out.csv";
    fs::create_symlink(planted, own);
    EXPECT_FALSE(ResolveOutputTarget(own, failure));
    EXPECT_EQ(failure.reason, PartFileFailure::Reason::LinkNotFollowed);
    EXPECT_EQ(failure.path, planted.string());
}

TEST(ResolveOutputTarget, ReplacesNothingButARegularFile) {
    const TempFolder folder;
    fs::create_directory(folder / "folder.csv");
    ASSERT_EQ(::mkfifo((folder / "fifo.csv").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder / "null.csv");
    fs::create_symlink("loop-b.csv", folder / "loop-a.csv");
    fs::create_symlink("loop-a.csv", folder / "loop-b.csv");
    fs::create_symlink("nowhere/new.csv", folder / "dangling.csv");
    WriteBytes(folder / "file.csv", "rows");
    fs::create_symlink("file.csv", folder / "link.csv");

    struct Case {
        const char* name;
        std::optional<fs::path> target;
        PartFileFailure::Reason reason;
        FileKind kind;
        fs::path named;  // the file the failure names
    };
    const Case cases[] = {
        {"folder.csv", std::nullopt, PartFileFailure::Reason::NotRegular, FileKind::Folder,
         folder / "folder.csv"},
        {"fifo.csv", std::nullopt, PartFileFailure::Reason::NotRegular, FileKind::Fifo,
         folder / "fifo.csv"},
        {"null.csv", std::nullopt, PartFileFailure::Reason::NotRegular, FileKind::Device,
         "/dev/null"},
        {"loop-a.csv", std::nullopt, PartFileFailure::Reason::TooManyLinks, FileKind::Other,
         folder / "loop-a.csv"},
        {"dangling.csv", folder / "nowhere/new.csv", {}, {}, {}},
        {"link.csv", folder / "file.csv", {}, {}, {}},
        {"file.csv", folder / "file.csv", {}, {}, {}},
        {"new.csv", folder / "new.csv", {}, {}, {}},
    };
    for (const auto& c : cases) {
        PartFileFailure failure;
        EXPECT_EQ(ResolveOutputTarget(folder / c.name, failure), c.target) << c.name;
        if (c.target) continue;
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        EXPECT_EQ(failure.path, c.named.string()) << c.name;
        if (c.reason == PartFileFailure::Reason::NotRegular) {
            EXPECT_EQ(failure.kind, c.kind) << c.name;
        }
    }
}

// Anything but a regular file under the part file's name is neither opened nor removed: a
// FIFO there would block the open for good.
TEST(PartFile, LeavesAnythingButALeftoverFileUnderItsNameAlone) {
    const TempFolder folder;
    const fs::path part = folder / "out.csv.part";
    const struct {
        const char* name;
        std::function<void()> plant;
        FileKind kind;
    } cases[] = {
        {"fifo", [&] { ::mkfifo(part.c_str(), 0600); }, FileKind::Fifo},
        {"folder", [&] { fs::create_directory(part); }, FileKind::Folder},
        {"link", [&] { fs::create_symlink(folder / "elsewhere", part); }, FileKind::SymbolicLink},
        {"danglingLink", [&] { fs::create_symlink("nowhere", part); }, FileKind::SymbolicLink},
    };
    WriteBytes(folder / "elsewhere", "kept");
    for (const auto& c : cases) {
        c.plant();
        PartFileFailure failure;
        EXPECT_FALSE(PartFile::Create(folder / "out.csv", failure)) << c.name;
        EXPECT_EQ(failure.reason, PartFileFailure::Reason::PartNotRegular) << c.name;
        EXPECT_EQ(failure.kind, c.kind) << c.name;
        EXPECT_EQ(failure.path, part.string()) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(part))) << c.name;
        fs::remove(part);
    }
    EXPECT_EQ(ReadBytes(folder / "elsewhere"), "kept");

    // A regular file nobody holds is what a killed run left: it is replaced.
    WriteBytes(part, "left by a killed run");
    PartFileFailure failure;
    const auto made = PartFile::Create(folder / "out.csv", failure);
    ASSERT_TRUE(made);
    EXPECT_EQ(ReadBytes(part), "");
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The part file never gets execute bits: it has the mode a new file gets, or the earlier
// output's read and write bits.
TEST(PartFile, NeverHasExecuteBits) {
    const mode_t saved = ::umask(022);
    const TempFolder folder;
    struct Case {
        const char* name;
        std::optional<mode_t> earlier;
        mode_t expected;
    };
    const Case cases[] = {
        {"new", std::nullopt, 0644},
        {"private", 0600, 0600},
        {"executable", 0755, 0644},
        {"setUid", 04775, 0664},
    };
    for (const auto& c : cases) {
        const fs::path output = folder / (std::string(c.name) + ".csv");
        if (c.earlier) {
            WriteBytes(output, "earlier");
            ::chmod(output.c_str(), *c.earlier);
        }
        PartFileFailure failure;
        auto part = PartFile::Create(output, failure);
        ASSERT_TRUE(part) << c.name;
        EXPECT_EQ(ModeOf(part->Path()), 0644u) << c.name;
        EXPECT_FALSE(part->ReplaceOutput()) << c.name;
        EXPECT_EQ(ModeOf(output), c.expected) << c.name;
    }

    // A folder that took the output's place during the run is not replaced; the rows stay in
    // the part file, which keeps its own mode.
    const fs::path output = folder / "out.csv";
    PartFileFailure failure;
    auto part = PartFile::Create(output, failure);
    ASSERT_TRUE(part);
    fs::create_directory(output);
    ::chmod(output.c_str(), 0755);
    const auto refused = part->ReplaceOutput();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, PartFileFailure::Reason::NotRegular);
    EXPECT_EQ(refused->kind, FileKind::Folder);
    EXPECT_EQ(ModeOf(part->Path()), 0644u);
    EXPECT_TRUE(fs::is_directory(output));
    ::umask(saved);
}

}  // namespace
}  // namespace kavrin::test
