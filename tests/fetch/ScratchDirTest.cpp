/*
 * Checks ScratchDir's lifetime rules. It makes a folder that only its owner may use (mode 0700)
 * under TMPDIR and gives file paths inside it. Each instance gets its own folder, which is removed
 * on destruction along with nested files and subfolders. It throws std::system_error when the
 * folder cannot be made. The TMPDIR tests save and restore the variable themselves, so later tests
 * see the environment as before.
 */
#include "common/fetch/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kavrin {
namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, IsPrivateAndGoesAwayWithItsFiles) {
    fs::path made;
    {
        const ScratchDir dir;
        made = dir.Path();
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask keeps only the permission bits and drops the file-type bits from st_mode.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(dir.FilePath("tmp.dat"), (made / "tmp.dat").string());
        std::ofstream(dir.FilePath("tmp.dat")) << "page";
        fs::create_directory(made / "sub");
        std::ofstream(made / "sub" / "f") << "x";
    }
    // The destructor must also have removed the subfolder and both files written above.
    EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchDir, LiesUnderTmpdirAndEachRunGetsItsOwn) {
    const fs::path root = fs::temp_directory_path() / "kavrin-scratch-test";
    fs::create_directories(root);
    const char* old = std::getenv("TMPDIR");
    // The value is copied now because setenv may change the storage the getenv pointer refers to.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", root.c_str(), 1);
    {
        const ScratchDir first;
        const ScratchDir second;
        EXPECT_EQ(first.Path().parent_path(), root);
        EXPECT_NE(first.Path(), second.Path());
    }
    // Restores the old value, or unsets TMPDIR when there was none, rather than leaving it set to
    // an empty string.
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    fs::remove_all(root);
}

TEST(ScratchDir, ThrowsWhenTheFolderCannotBeMade) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent/kavrin", 1);
    EXPECT_THROW(ScratchDir{}, std::system_error);
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace kavrin
