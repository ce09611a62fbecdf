/*
 * Checks the plain byte routines on Shift_JIS text: tag stripping, splitting by a delimiter,
 * replacing full-width digits, space and minus, and the line tests and cleaning the readers use.
 * Japanese fixtures pass through Sjis first, so the routines see Shift_JIS bytes rather than
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "common/text/HalfWidthDigits.h"
#include "common/text/LineTerms.h"
#include "common/text/SplitText.h"
#include "common/text/StripTags.h"
#include "tests/text/Sjis.h"

namespace kavrin {
namespace {

TEST(StripTags, RemovesEachRunFromALessThanToTheFirstGreaterThanAfterIt) {
    struct Case {
        std::string s, expected;
    };
    // In "1<2<3>4" a single run covers "<2<3>". A ">" with no "<" before it stays, and so does a
    // "<" with no ">" after it, as in "x<a>y<b".
    const Case cases[] = {
        {Sjis("<b>東京</b>都"), Sjis("東京都")},
        {"<br />", ""},
        {"", ""},
        {"1<2<3>4", "14"},
        {"a < b", "a < b"},
        {"a > b", "a > b"},
        {"1&nbsp;2", "1&nbsp;2"},
        {"x<a>y<b", "xy<b"},
        {"<a><b>c</b></a>", "c"},
        {"a<>b", "ab"},
        {" <p> x </p> ", "  x  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTags(c.s), c.expected) << c.s;
}

TEST(SplitText, AppendsTheNonEmptyPieces) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/wedding/abc123/", {"wedding", "abc123"}},
        {"a//b", {"a", "b"}},
        {"abc", {"abc"}},
        {"/", {}},
        {"", {}},
        {"wedding/abc123/x/", {"wedding", "abc123", "x"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pieces;
        SplitText(c.text, "/", pieces);
        EXPECT_EQ(pieces, c.expected) << c.text;
    }
    std::vector<std::string> kept{"old"};
    SplitText("a/b", "/", kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"old", "a", "b"}));
    std::vector<std::string> longDelimiter;
    // "::::" holds two delimiters with an empty piece between them, and that piece is dropped like
    // the others.
    SplitText("a::b::::c", "::", longDelimiter);
    EXPECT_EQ(longDelimiter, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ToHalfWidthDigits, ReplacesTheFullWidthSpaceMinusAndDigitsOnly) {
    EXPECT_EQ(ToHalfWidthDigits(Sjis("〒１２３－４５６７　東京")), Sjis("〒123-4567 東京"));
    EXPECT_EQ(ToHalfWidthDigits(Sjis("０１２３４５６７８９")), "0123456789");
    // other dashes and the long-vowel mark stay
    EXPECT_EQ(ToHalfWidthDigits(Sjis("ー―‐ＡＢ")), Sjis("ー―‐ＡＢ"));
    // Only whole characters are replaced: here the digit's bytes are a trail byte and "P".
    EXPECT_EQ(ToHalfWidthDigits("\x82\x82\x50\x82\x51"),
              "\x82\x82\x50"
              "2");
    // 0x81 0x81 forms one character, so the following 0x40 stands alone, and the bytes "\x81\x40"
    // that span the two characters are not taken for a full-width space.
    EXPECT_EQ(ToHalfWidthDigits("\x81\x81\x40\x81"), "\x81\x81\x40\x81");
    // "\x82\x50" is full-width 1, "\x81\x7C" the full-width minus and "\x81\x40" the full-width
    // space. A lone lead byte at the end is left as it is.
    EXPECT_EQ(ToHalfWidthDigits("a\x82\x50\x81\x7C\x81\x40\x82"), "a1- \x82");
}

TEST(LineTerms, TestAndCleanLinesTheWayTheReadersDo) {
    const std::string raw = "   <h2 class=\"x\">\xE5\x90\x8D<b>a</b></h2>\r";
    // Positions count from 1, starting at the first byte after the leading spaces, with both ends
    // included: 1 to 3 of raw is "<h2", and 2 to 4 is "h2 ".
    EXPECT_TRUE(CharactersAre(raw, 2, 4, "h2 "));
    EXPECT_TRUE(CharactersAre(raw, 1, 3, "<h2"));
    EXPECT_FALSE(CharactersAre(raw, 1, 3, "<h1"));
    EXPECT_FALSE(CharactersAre("<h", 1, 3, "<h "));  // a short line yields fewer bytes
    EXPECT_TRUE(Contains(raw, "class=\"x\""));
    EXPECT_FALSE(Contains(raw, "CLASS"));
    // raw is UTF-8. CleanedLine converts it, strips the tags and trims the blanks and the CR,
    // while ConvertedLine only converts and trims.
    EXPECT_EQ(CleanedLine(raw), Sjis("名a"));
    EXPECT_EQ(ConvertedLine(raw), Sjis("<h2 class=\"x\">名<b>a</b></h2>"));
    // A line of nothing but tags and blanks cleans to an empty string.
    EXPECT_EQ(CleanedLine(" <td> </td> "), "");
}

}  // namespace
}  // namespace kavrin
