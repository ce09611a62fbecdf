/*
 * Tests the Shift_JIS-aware string helpers against byte strings built with Sjis. Each test pins
 * one rule: which bytes Trim strips, how SubString clamps its bounds, that Pos and StringReplace
 * only match at character starts, that matching folds ASCII case alone, and which texts
 * StrToIntDef rejects.
 */
#include <gtest/gtest.h>

#include "common/text/ShiftJis.h"
#include "common/text/StringOps.h"
#include "tests/text/Sjis.h"

namespace kavrin {
namespace {

// Trim strips only bytes up to 0x20. The two-byte ideographic space is not one of them, so a name
// padded with it keeps its padding.
TEST(Trim, RemovesBlanksAndControlBytesButNotTheIdeographicSpace) {
    EXPECT_EQ(Trim(" \t\r\nabc \r"), "abc");
    EXPECT_EQ(Trim(Sjis("　東京　")), Sjis("　東京　"));
    EXPECT_EQ(Trim("\x01\x1F"), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("a b"), "a b");
}

// Positions are 1-based: ("abcdef", 2, 3) starts at 'b' and takes "bcd". A count running past the
// end is cut at the end, and a start past the end gives an empty string.
TEST(SubString, CutsAtTheEndAndTreatsPositionsBelowOneAsOne) {
    EXPECT_EQ(SubString("abcdef", 2, 3), "bcd");
    EXPECT_EQ(SubString("abcdef", 5, 10), "ef");
    EXPECT_EQ(SubString("abc", 4, 1), "");
    EXPECT_EQ(SubString("abc", 1, 0), "");
    EXPECT_EQ(SubString("abc", 0, 2), "ab");
    EXPECT_EQ(SubString("abc", -3, 2), "ab");
}

// Pos returns a 1-based offset, with 0 for no match or an empty needle. "bc" in "abcbc" is 2, and
// "A" after the two-byte katakana is at 3.
TEST(Pos, FindsOnlyOccurrencesStartingOnACharacterBoundary) {
    const std::string a = Sjis("ア");  // 0x83 0x41: the trail byte reads as "A"
    ASSERT_EQ(a, "\x83\x41");
    EXPECT_EQ(Pos("A", a), 0u);
    EXPECT_EQ(Pos("A", a + "A"), 3u);
    EXPECT_EQ(Pos("", "abc"), 0u);
    EXPECT_EQ(Pos("a", ""), 0u);
    EXPECT_EQ(Pos("bc", "abcbc"), 2u);
    EXPECT_EQ(Pos(Sjis("件中"), Sjis("1,234件中")), 6u);
    // A lone lead byte at the end is a character of its own.
    EXPECT_EQ(Pos("\x83", "ab\x83"), 3u);
}

TEST(StringReplace, ReplacesAllOccurrencesIgnoringAsciiCase) {
    struct Case {
        std::string s, from, to, expected;
    };
    // Matches are taken left to right and never overlap. In "-----", "---" removes bytes 1 to 3
    // and leaves "--", and in "aaa", "aa" matches once, giving "ba".
    const Case cases[] = {
        {"/Wedding/abc/", "wedding", "", "//abc/"},
        {"WEDDING/wedding/WeDdInG", "wedding", "x", "x/x/x"},
        {"----", "---", "", "-"},
        {"-----", "---", "", "--"},
        {"aaa", "aa", "b", "ba"},
        {"1&yen;2&YEN;3&Yen;", "&yen;", "\\", "1\\2\\3\\"},
        {"abc", "", "x", "abc"},
        {"abc", "abcd", "x", "abc"},
        {"aXa", "x", "xx", "axxa"},  // the inserted text is not searched again
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringReplace(c.s, c.from, c.to), c.expected) << c.s;
}

TEST(StringReplace, NeverMatchesOnATrailByteNorFoldsOne) {
    // "ア" is 0x83 0x41 and "ャ" is 0x83 0x61: their trail bytes look like "A" and "a".
    EXPECT_EQ(StringReplace(Sjis("ア"), "a", "x"), Sjis("ア"));
    EXPECT_EQ(StringReplace(Sjis("アa"), "a", "x"), Sjis("ア") + "x");
    EXPECT_EQ(StringReplace(Sjis("ャ"), Sjis("ア"), "x"), Sjis("ャ"));
    EXPECT_EQ(StringReplace(Sjis("東京都と東京"), Sjis("東京"), "T"), Sjis("T都とT"));
    // "件中" and "," removed from a count text
    EXPECT_EQ(StringReplace(StringReplace(Sjis("1,234件中"), Sjis("件中"), ""), ",", ""), "1234");
}

// ASCII letters fold, but full-width letters and trail bytes do not. The sign follows byte order,
// so a prefix sorts first.
TEST(AnsiCompareText, FoldsAsciiLettersOnly) {
    EXPECT_EQ(AnsiCompareText(Sjis("FAX番号"), Sjis("fax番号")), 0);
    EXPECT_EQ(AnsiCompareText(Sjis("無料TEL"), Sjis("無料tel")), 0);
    EXPECT_NE(AnsiCompareText(Sjis("ＦＡＸ番号"), Sjis("FAX番号")), 0);
    EXPECT_NE(AnsiCompareText(Sjis("ア"), Sjis("ャ")), 0);
    EXPECT_NE(AnsiCompareText(Sjis(" 設備 "), Sjis("設備")), 0);
    EXPECT_LT(AnsiCompareText("a", "ab"), 0);
    EXPECT_GT(AnsiCompareText("b", "A"), 0);
}

// Each rejected text gives the default, -1 here. Leading blanks are skipped, but trailing blanks,
// tabs, hex prefixes and values outside int32 are not accepted.
TEST(StrToIntDef, AcceptsOnlyASignedDecimalIn32Bits) {
    struct Case {
        const char* s;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"1234", 1234},
        {"  42", 42},
        {"-7", -7},
        {"+8", 8},
        {"007", 7},
        {"1234 5", -1},
        {"", -1},
        {" ", -1},
        {"-", -1},
        {"12a", -1},
        {"$1F", -1},
        {"0x10", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", INT32_MIN},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"12 ", -1},
        {"\t5", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntDef(c.s, -1), c.expected) << '"' << c.s << '"';
}

}  // namespace
}  // namespace kavrin
