/*
 * Tests IniFile, which reads and writes values by section and key in a line-based settings file.
 * Reads are checked against a table of file contents covering line ends, letter case, blanks,
 * duplicates, comments and missing parts. Writes are checked for changing only the key's line,
 * ending every line in CRLF, adding keys and sections in place, and refusing text that would break
 * the format. A rewrite replaces the file whole: a write cut short leaves the old file and no
 * temporary one, the mode is kept, and a symbolic link stays a link.
 */
#include "common/settings/IniFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// One read case: the file's bytes, the section and key asked for, and the value expected; name
// titles the case.
struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileRead : public ::testing::TestWithParam<ReadCase> {};

// The fallback is "<default>", so a case expecting it means the key was not found at all.
TEST_P(IniFileRead, FindsTheValueAsProfileFilesDo) {
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", GetParam().content);
    const IniFile ini(folder / "kavrin.ini");
    EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

// FirstOfTwoSectionsWins shows only the first section of a name is searched: Area in the second
// [Config] is never found. Each test takes its name from the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileRead,
    ::testing::Values(
        ReadCase{"CrLf", "[Config]\r\nArea=101\r\n", "Config", "Area", "101"},
        ReadCase{"LfOnly", "[Config]\nCategory=01\nArea=10\n", "Config", "Area", "10"},
        ReadCase{"NamesIgnoreCase", "[cONFIG]\r\nAREA=1\r\n", "Config", "area", "1"},
        ReadCase{"ValueAfterFirstEquals", "[Config]\r\nArea=a=b\r\n", "Config", "Area", "a=b"},
        ReadCase{"BlanksAroundNamesAndValue", " [ Config ] \r\n  Area \t=  11 \r\n", "Config",
                 "Area", "11"},
        ReadCase{"EmptyValueIsNotMissing", "[Config]\r\nArea=\r\n", "Config", "Area", ""},
        ReadCase{"LastLineWithoutLineEnd", "[Config]\r\nArea=10", "Config", "Area", "10"},
        ReadCase{"FirstOfTwoKeysWins", "[Config]\r\nArea=1\r\nArea=2\r\n", "Config", "Area", "1"},
        ReadCase{"FirstOfTwoSectionsWins", "[Config]\r\nX=1\r\n[Config]\r\nArea=2\r\n", "Config",
                 "Area", "<default>"},
        ReadCase{"KeyOfAnotherSection", "[Other]\r\nArea=1\r\n[Config]\r\nX=1\r\n", "Config",
                 "Area", "<default>"},
        ReadCase{"KeyBeforeAnySection", "Area=1\r\n[Config]\r\n", "Config", "Area", "<default>"},
        ReadCase{"LineWithoutEquals", "[Config]\r\nArea\r\n", "Config", "Area", "<default>"},
        ReadCase{"KeyIsNotAPrefixMatch", "[Config]\r\nAreas=1\r\n", "Config", "Area", "<default>"},
        ReadCase{"CommentedOutKey", "[Config]\r\n;Area=1\r\n", "Config", "Area", "<default>"},
        ReadCase{"MissingSection", "[Other]\r\nArea=1\r\n", "Config", "Area", "<default>"},
        ReadCase{"ShiftJisBytesPassThrough", "[Config]\r\nSiteRoot=\x93\x8c\x8b\x9e\r\n", "Config",
                 "SiteRoot", "\x93\x8c\x8b\x9e"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is no error: every read gives the fallback.
TEST(IniFile, ReadsTheDefaultWhenThereIsNoFile) {
    const TempFolder folder;
    const IniFile ini(folder / "missing.ini");
    EXPECT_EQ(ini.ReadString("Config", "Area", "fallback"), "fallback");
}

// One write case: the file before, the value written to Config/Area, and the exact bytes expected
// after.
struct WriteCase {
    const char* name;
    std::string before;
    std::string value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileWrite : public ::testing::TestWithParam<WriteCase> {};

// After the write the file must match byte for byte, and a read through the same object must give
// the new value back.
TEST_P(IniFileWrite, ChangesOnlyTheKeyLine) {
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", GetParam().before);
    IniFile ini(folder / "kavrin.ini");
    ASSERT_TRUE(ini.WriteString("Config", "Area", GetParam().value));
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), GetParam().after);
    EXPECT_EQ(ini.ReadString("Config", "Area", "<default>"), GetParam().value);
}

// The first case keeps the key's own spelling AREA while matching it without case, turns LF lines
// into CRLF and passes Shift_JIS bytes unchanged; a new key goes after the last key line of its
// section, before the blank line, and a missing section is appended at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileWrite,
    ::testing::Values(
        WriteCase{"ReplacesValueKeepsEverythingElseAndEndsLinesInCrLf",
                  "; note\n[Other]\nArea=9\n\n[config]\nAREA=0\nX=\x93\x8c\n", "11",
                  "; note\r\n[Other]\r\nArea=9\r\n\r\n[config]\r\nAREA=11\r\nX=\x93\x8c\r\n"},
        WriteCase{"AddsKeyAfterLastLineOfItsSection",
                  "[Config]\r\nCategory=1\r\n\r\n[Other]\r\nB=2\r\n", "1",
                  "[Config]\r\nCategory=1\r\nArea=1\r\n\r\n[Other]\r\nB=2\r\n"},
        WriteCase{"AddsKeyToSectionAtEndOfFileWithoutLineEnd", "[Config]\r\nCategory=1", "0",
                  "[Config]\r\nCategory=1\r\nArea=0\r\n"},
        WriteCase{"AppendsMissingSection", "[Other]\r\nB=2\r\n", "01",
                  "[Other]\r\nB=2\r\n[Config]\r\nArea=01\r\n"},
        WriteCase{"EmptyFile", "", "1", "[Config]\r\nArea=1\r\n"},
        WriteCase{"EmptyValue", "[Config]\r\nArea=1\r\n", "", "[Config]\r\nArea=\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names asked for with blanks around them are found as they are written: trimmed.
TEST(IniFile, TrimsTheNamesItLooksFor) {
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", "[Config]\r\nArea=1\r\n");
    IniFile ini(folder / "kavrin.ini");
    EXPECT_EQ(ini.ReadString(" Config\t", "\tArea ", "<default>"), "1");
    ASSERT_TRUE(ini.WriteString(" Config ", " Area\t", "2"));
    // The file gets the trimmed names, and the existing key line is rewritten rather than a second
    // one added.
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), "[Config]\r\nArea=2\r\n");
    EXPECT_EQ(ini.ReadString(" Config ", " Area\t", "<default>"), "2");
}

// Writing to a missing file creates it; the second key goes after the first, in the order written.
TEST(IniFile, CreatesTheFileWithSectionAndKeysInTheOrderWritten) {
    const TempFolder folder;
    IniFile ini(folder / "kavrin.ini");
    ASSERT_TRUE(ini.WriteString("Config", "Category", "0101"));
    ASSERT_TRUE(ini.WriteString("Config", "Area", "10"));
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), "[Config]\r\nCategory=0101\r\nArea=10\r\n");
}

// Writing fails when the parent folder is missing, which is not created, and when the path is a
// folder.
TEST(IniFile, ReportsAFileThatCannotBeWritten) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "a-folder.ini");
    IniFile inMissingFolder(folder / "missing" / "kavrin.ini");
    IniFile onAFolder(folder / "a-folder.ini");
    EXPECT_FALSE(inMissingFolder.WriteString("Config", "Area", "1"));
    EXPECT_FALSE(onAFolder.WriteString("Config", "Area", "1"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(IniFile, ReportsAReadOnlyFileAndLeavesIt) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", "[Config]\r\nArea=1\r\n");
    std::filesystem::permissions(folder / "kavrin.ini", std::filesystem::perms::owner_read);
    IniFile ini(folder / "kavrin.ini");
    EXPECT_FALSE(ini.WriteString("Config", "Area", "0"));
    // The failed write leaves the old value readable.
    EXPECT_EQ(ini.ReadString("Config", "Area", ""), "1");
}

// Each refusal leaves the file byte for byte as before: a value with a line break, a key holding
// =, a section holding ], and an empty key or section.
TEST(IniFile, RefusesNamesAndValuesThatWouldBreakTheLineFormat) {
    const TempFolder folder;
    const std::string before = "[Config]\r\nArea=1\r\n";
    WriteBytes(folder / "kavrin.ini", before);
    IniFile ini(folder / "kavrin.ini");
    EXPECT_FALSE(ini.WriteString("Config", "Area", "1\r\n[Evil]"));
    EXPECT_FALSE(ini.WriteString("Config", "Ar=ea", "1"));
    EXPECT_FALSE(ini.WriteString("Con]fig", "Area", "1"));
    EXPECT_FALSE(ini.WriteString("Config", "", "1"));
    EXPECT_FALSE(ini.WriteString("", "Area", "1"));
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), before);
}

// The write runs in a child whose file-size limit stops it part-way, as a full disk would.
int WriteWithFileSizeLimit(IniFile& ini, rlim_t limit) {
    // fork gives the child its own copy of the IniFile, so the limit stays in the child; the
    // parent gets 0 for written, 1 for failed, or -1 if the child did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit small{limit, limit};
        std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of the signal's kill
        // RLIMIT_FSIZE caps how far the child may write into any file; with SIGXFSZ ignored, a
        // write past the cap fails with EFBIG.
        const bool written = setrlimit(RLIMIT_FSIZE, &small) == 0 &&
                             ini.WriteString("Config", "Category", std::string(64, '1'));
        // _exit skips the atexit handlers and stdio buffers the child copied from the parent.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names of every entry in folder, to show no temporary file was left beside the settings file.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A 16-byte cap is below the new file's size, so the write fails part-way; the file must keep its
// old bytes and be the folder's only entry.
TEST(IniFile, AWriteThatFailsPartWayLeavesTheOldFileWholeAndNoTemporaryFile) {
    const TempFolder folder;
    const std::string before = "[Config]\r\nSiteRoot=http://127.0.0.1:8080/\r\nArea=1\r\n";
    WriteBytes(folder / "kavrin.ini", before);
    IniFile ini(folder / "kavrin.ini");
    EXPECT_EQ(WriteWithFileSizeLimit(ini, 16), 1);
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), before);
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"kavrin.ini"});
    // The same write without the limit goes through.
    EXPECT_EQ(WriteWithFileSizeLimit(ini, RLIM_INFINITY), 0);
    // The untouched key still reads, so the rewrite kept the lines it did not change.
    EXPECT_EQ(ini.ReadString("Config", "SiteRoot", ""), "http://127.0.0.1:8080/");
}

// status follows symlinks, so this is the mode of the file itself.
std::filesystem::perms ModeOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

// Both modes, one with group read and one owner only, must survive the rewrite rather than take
// the mode a new file would get.
TEST(IniFile, KeepsTheModeOfTheFileItReplaces) {
    using std::filesystem::perms;
    const TempFolder folder;
    for (const perms mode : {perms::owner_read | perms::owner_write | perms::group_read,
                             perms::owner_read | perms::owner_write}) {
        WriteBytes(folder / "kavrin.ini", "[Config]\r\nArea=1\r\n");
        std::filesystem::permissions(folder / "kavrin.ini", mode);
        IniFile ini(folder / "kavrin.ini");
        ASSERT_TRUE(ini.WriteString("Config", "Area", "0"));
        EXPECT_EQ(ModeOf(folder / "kavrin.ini"), mode);
    }
}

// With umask 027 a plain create gives 0666 & ~027 = 0640; the mask is restored before the
// assertions so a failure cannot leave it changed.
TEST(IniFile, GivesANewFileTheModeOfAPlainCreate) {
    const TempFolder folder;
    const mode_t mask = umask(027);
    IniFile ini(folder / "kavrin.ini");
    const bool written = ini.WriteString("Config", "Area", "1");
    umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(static_cast<mode_t>(ModeOf(folder / "kavrin.ini")), 0640u);
}

// The link is relative; the write must change the target's contents in dotfiles and leave
// kavrin.ini a symbolic link rather than a regular file.
TEST(IniFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "dotfiles");
    WriteBytes(folder / "dotfiles" / "kavrin.ini", "[Config]\r\nArea=1\r\n");
    std::filesystem::create_symlink("dotfiles/kavrin.ini", folder / "kavrin.ini");
    IniFile ini(folder / "kavrin.ini");
    ASSERT_TRUE(ini.WriteString("Config", "Area", "0"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "kavrin.ini"));
    EXPECT_EQ(ReadBytes(folder / "dotfiles" / "kavrin.ini"), "[Config]\r\nArea=0\r\n");
}

}  // namespace
}  // namespace kavrin
