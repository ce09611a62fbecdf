#include <gtest/gtest.h>

#include "common/text/Utf8ToAnsi.h"

namespace kavrin {
namespace {

TEST(Utf8ToAnsi, ConvertsToCodePage932) {
    struct Case {
        std::string utf8, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"abc <a href=\"/x/?y=1\">", "abc <a href=\"/x/?y=1\">"},
        {"東京都", "\x93\x8C\x8B\x9E\x93\x73"},
        {"ア", "\x83\x41"},
        {"〜", "\x81\x60"},  // WAVE DASH U+301C
        {"～", "\x81\x60"},  // FULLWIDTH TILDE U+FF5E
        {"髙", "\xFB\xFC"},  // an IBM extension character
        {"①", "\x87\x40"},   // an NEC special character
        {"－", "\x81\x7C"},  // FULLWIDTH HYPHEN-MINUS
        {"ｱ", "\xB1"},       // half-width katakana is one byte
        {"\\~", "\\~"},
        {"／", "\x81\x5E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.expected) << c.utf8;
}

TEST(Utf8ToAnsi, KeepsTheLineAroundWhatCodePage932CannotHold) {
    struct Case {
        std::string utf8, expected;
    };
    const Case cases[] = {
        {"a\xF0\x9F\x92\x92"
         "b",
         "a?b"},  // an emoji above U+FFFF
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "??"},
        {"a\xE2\x99\xA1"
         "b",
         "a?b"},  // ♡ is not in code page 932
        {"\xE6\x9D\xB1\xE2\x99\xA1\xE6\x9D\xB1", "\x93\x8C?\x93\x8C"},
        {"ab\xE6\x9D", "ab?"},  // a sequence cut off by the line end
        {"ab\xE6", "ab?"},
        {"a\x80"
         "b",
         "a?b"},  // a lone continuation byte
        {"a\x80\x80"
         "b",
         "a??b"},
        {"\xC0\xAF", "??"},       // overlong: each byte on its own
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"\xE6\x9D"
         "A",
         "?A"},                        // a truncated subpart counts once
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xFF"
         "x",
         "?x"},
        {"\xEF\xBF\xBD", "?"},  // U+FFFD itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.expected) << testing::PrintToString(c.utf8);
}

TEST(AnsiToUtf8, ReadsCodePage932IncludingAsciiTrailBytes) {
    EXPECT_EQ(AnsiToUtf8("\x83\x41"
                         "A"),
              "アA");
    EXPECT_EQ(AnsiToUtf8("x\x93\x8C\x8B\x9E"), "x東京");
    EXPECT_EQ(AnsiToUtf8("\xFB\xFC"), "髙");
    EXPECT_EQ(AnsiToUtf8("ab\x83"), "ab?");
}

// A lead byte pairs only with a byte that can follow it; anything else stands alone, so a
// quote or a comma after a lead byte is never swallowed.
TEST(AnsiToUtf8, ALeadByteNeverTakesAByteOutsideTheTrailRange) {
    struct Case {
        std::string ansi, expected;
    };
    const Case cases[] = {
        {"\x82\"", "?\""},     {"\x82,\"", "?,\""},          {"\x82", "?"},
        {"\x82\x7F", "?\x7F"}, {"\x82\x20\x82\xA0", "? あ"}, {"\x83\x5C\"", "ソ\""},
        {"\x82\x40\"", "?\""},  // a pair the code page does not define is one '?'
        {"\xB1\x82", "ｱ?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.expected) << testing::PrintToString(c.ansi);
}

// Long texts go to the converter in pieces; a piece may end inside a character or right
// after a skipped one, and neither may change the text: each character that cannot be held
// is one '?', and every other character comes out whole, wherever it falls.
TEST(Utf8ToAnsi, ConvertsLongRunsPieceByPiece) {
    struct Piece {
        std::string utf8, ansi;
    };
    const Piece pieces[] = {
        {"\xC3\xA9", "?"},      // é is not in code page 932
        {"\xE2\x99\xA1", "?"},  // nor is ♡
        {"東", "\x93\x8C"},    {"ｱ", "\xB1"}, {"é東", "?\x93\x8C"},
    };
    for (const auto& p : pieces) {
        for (const std::size_t count : {1u, 4096u, 100000u}) {
            std::string utf8, expected;
            for (std::size_t i = 0; i < count; ++i) {
                utf8 += p.utf8;
                expected += p.ansi;
            }
            EXPECT_EQ(Utf8ToAnsi(utf8), expected) << p.utf8 << " x" << count;
        }
    }
    // Runs of either kind, of every length around the piece sizes.
    std::string utf8, expected;
    for (std::size_t run = 1; run < 300; ++run) {
        for (std::size_t i = 0; i < run; ++i) {
            utf8 += run % 2 ? "\xC3\xA9" : "東";
            expected += run % 2 ? "?" : "\x93\x8C";
        }
    }
    EXPECT_EQ(Utf8ToAnsi(utf8), expected);
}

TEST(AnsiToUtf8, ConvertsLongRunsPieceByPiece) {
    std::string ansi, expected;
    for (std::size_t run = 1; run < 300; ++run) {
        ansi += "\xB1";  // puts the pairs that follow at odd offsets
        expected += "ｱ";
        for (std::size_t i = 0; i < run; ++i) {
            ansi += run % 3 == 0 ? "\x82\x40" : run % 3 == 1 ? "\x93\x8C" : "\xB1";
            expected += run % 3 == 0 ? "?" : run % 3 == 1 ? "東" : "ｱ";
        }
    }
    EXPECT_EQ(AnsiToUtf8(ansi), expected);
}

std::string Utf8Of(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800)
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// Characters once refused are skipped from memory later on: every character up to U+FFFF,
// in one text and twice over, must come out as each does on its own.
TEST(Utf8ToAnsi, ConvertsEveryCharacterAsItDoesOnItsOwn) {
    std::string utf8, expected;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string character = Utf8Of(c);
        utf8 += character;
        expected += Utf8ToAnsi(character);
    }
    EXPECT_EQ(Utf8ToAnsi(utf8 + utf8), expected + expected);
}

}  // namespace
}  // namespace kavrin
