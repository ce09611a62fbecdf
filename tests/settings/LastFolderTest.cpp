/*
 * Checks that the last-used folder round-trips through the settings file. WriteLastFolder stores
 * the UTF-8 path in code page 932 under the Config section's LastFolder key with CRLF line ends,
 * and ReadLastFolder turns it back into UTF-8. A path that would not read back unchanged is
 * refused, and the value already stored stays as it was.
 */
#include "common/settings/LastFolder.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings/IniFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::ReadBytes;
using test::TempFolder;

TEST(LastFolder, JapaneseFolderIsStoredInShiftJisAndReadBackAsUtf8) {
    const TempFolder folder;
    IniFile settings(folder / "kavrin.ini");
    // With no file yet, reading yields the empty string rather than failing.
    EXPECT_EQ(ReadLastFolder(settings), "");
    ASSERT_TRUE(WriteLastFolder(settings, "/home/花子/書類 2026"));
    // 花子 and 書類 in code page 932.
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"),
              "[Config]\r\nLastFolder=/home/\x89\xD4\x8E\x71/\x8F\x91\x97\xDE 2026\r\n");
    // Read through the same IniFile after the write, so the object sees its own written value.
    EXPECT_EQ(ReadLastFolder(settings), "/home/花子/書類 2026");
}

TEST(LastFolder, FolderThatWouldReadBackDifferentlyIsNotWritten) {
    const TempFolder folder;
    IniFile settings(folder / "kavrin.ini");
    // A good value is stored first, so each refusal below can be seen to leave it in place.
    ASSERT_TRUE(WriteLastFolder(settings, "/data/csv"));
    for (const std::string bad : {
             "",
             "/data/emoji\xF0\x9F\x98\x80",  // beyond Shift_JIS
             "/data/한국",                   // Hangul: no code page 932 character
             "/data/latin\xE9",              // a file name in Latin-1, not UTF-8
             " /data/lead",                  // the reader trims blanks
             "/data/trail ",
             "/data/line\nbreak",
         }) {
        // Each entry would come back different or not at all: unmappable or malformed text, blanks
        // the reader would trim, a line break that would split the line, and the empty string.
        EXPECT_FALSE(WriteLastFolder(settings, bad)) << bad;
        EXPECT_EQ(ReadLastFolder(settings), "/data/csv") << bad;
    }
}

}  // namespace
}  // namespace kavrin
