#include "cli/TerminalWidth.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrin {
namespace {

TEST(CharacterColumns, WideAndFullWidthTakeTwoCombiningMarksNone) {
    const struct {
        char32_t character;
        int columns;
    } cases[] = {
        {U'a', 1},    {U'東', 2},     {U'カ', 2},     {U'ｶ', 1},  // half-width katakana
        {U'１', 2},   {U'\u3000', 2}, {U'\u3099', 0},             // combining voiced mark
        {U'\x1b', 0}, {U'é', 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterColumns(c.character), c.columns) << static_cast<int>(c.character);
    }
}

TEST(CutToColumns, KeepsWhatFitsAndNeverSplitsACharacter) {
    // "[1/47] " takes 7 columns, each of 東京都 two, " ok" three: 16 in all.
    const std::string line = "[1/47] 東京都 ok";
    const struct {
        int columns;
        std::string kept;
    } cases[] = {
        {0, ""},
        {7, "[1/47] "},
        {8, "[1/47] "},  // inside 東: it is left out whole
        {9, "[1/47] 東"},
        {12, "[1/47] 東京"},  // inside 都
        {15, "[1/47] 東京都 o"},
        {16, line},
        {40, line},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToColumns(line, c.columns), c.kept) << c.columns;
    }
}

TEST(CutToColumns, BytesThatAreNoUtf8CountOneColumnEach) {
    // A lone lead byte, a Shift_JIS pair and a sequence cut short by the end of the text.
    EXPECT_EQ(CutToColumns("a\xE6z", 2), "a\xE6");
    EXPECT_EQ(CutToColumns("\x93\x8C\x8B\x9E", 3), "\x93\x8C\x8B");
    EXPECT_EQ(CutToColumns("ab\xE6\x9D", 10), "ab\xE6\x9D");
    // A combining mark stays with the character before it.
    EXPECT_EQ(CutToColumns("か\u3099x", 2), "か\u3099");
}

TEST(TextColumns, CountsAsCutToColumnsDoes) {
    EXPECT_EQ(TextColumns(""), 0);
    EXPECT_EQ(TextColumns("[1/47] 東京都 ok"), 16);
    EXPECT_EQ(TextColumns("か\u3099\xE6"), 3);
}

}  // namespace
}  // namespace kavrin
