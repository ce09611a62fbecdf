/*
 * Tests SjisText: Shift_JIS bytes that also remember, as Originals with a byte offset and length,
 * each character that CP932 cannot hold. Utf8ToSjisText must give exactly the bytes of Utf8ToAnsi,
 * and ToUtf8 must give back the text as written. Each tracked routine must give exactly the bytes
 * of its plain counterpart and carry the remembered characters along with their bytes.
 * ExpectOriginalsInPlace checks, after every edit, that each remembered character still lies in
 * order, inside the text, over the bytes its own conversion gives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/text/HalfWidthDigits.h"
#include "common/text/LineTerms.h"
#include "common/text/SjisText.h"
#include "common/text/SplitText.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8Encode.h"
#include "common/text/Utf8ToAnsi.h"
#include "common/text/Utf8ToSjisText.h"
#include "tests/text/Sjis.h"

namespace kavrin {
namespace {

// Every kept character stands where its own conversion does.
void ExpectOriginalsInPlace(const SjisText& text) {
    // previousEnd makes the check require the originals to be sorted by offset and never to
    // overlap.
    std::size_t previousEnd = 0;
    for (const SjisText::Original& original : text.Originals()) {
        ASSERT_GE(original.offset, previousEnd);
        ASSERT_LE(original.offset + original.length, text.size());
        std::string utf8;
        AppendUtf8(utf8, original.character);
        // Converting the lone character again must give exactly the bytes found at its place, such
        // as the single "?" byte of ♡.
        EXPECT_EQ(text.Bytes().substr(original.offset, original.length), Utf8ToAnsi(utf8))
            << "character U+" << std::hex << static_cast<std::uint32_t>(original.character);
        previousEnd = original.offset + original.length;
    }
}

TEST(Utf8ToSjisText, HasTheBytesOfUtf8ToAnsiAndGivesWellFormedTextBackWhole) {
    const std::string cases[] = {
        "",
        "plain ASCII ?? with question marks",
        "東京都港区　ホテル",
        "愛♡の式場😀です",                    // no code in CP932; emoji above U+FFFF
        "10:00〜18:00 ¥3,000 −5 ‖ ¢£¬ ‾ —",  // codes that read back as other characters
        "～－∥￠",                           // the characters those codes read back as
        "é à ü ß Ω д 한국어 𠮷野家",
        "?😀?♡?",
        std::string("NUL\0inside", 10),
    };
    for (const std::string& utf8 : cases) {
        const SjisText text = Utf8ToSjisText(utf8);
        EXPECT_EQ(text.Bytes(), Utf8ToAnsi(utf8)) << utf8;
        // The round trip must give every case back unchanged, including real "?" beside lost
        // characters and an embedded NUL.
        EXPECT_EQ(ToUtf8(text), utf8);
        ExpectOriginalsInPlace(text);
    }
}

TEST(Utf8ToSjisText, KeepsAPlainQuestionMarkForIllFormedInput) {
    // A lone continuation byte, a cut sequence, an overlong form and a surrogate: the site
    // wrote no character there.
    const SjisText text = Utf8ToSjisText(
        "a\x80"
        "b\xE3\x81"
        "c\xC0\xAF"
        "d\xED\xA0\x80"
        "e♡");
    // The bytes match Utf8ToAnsi, but no original is kept for ill-formed bytes, so they read back
    // as plain "?".
    EXPECT_EQ(text.Bytes(), Utf8ToAnsi("a\x80"
                                       "b\xE3\x81"
                                       "c\xC0\xAF"
                                       "d\xED\xA0\x80"
                                       "e♡"));
    // Here "\x80" and the cut "\xE3\x81" give one "?" each, the overlong pair gives two and the
    // surrogate three.
    EXPECT_EQ(ToUtf8(text), "a?b?c??d???e♡");
}

TEST(Utf8ToSjisText, KeepsOnlyWhatTheCodePageLoses) {
    const SjisText text = Utf8ToSjisText("東京♡ホテル");
    // Only ♡ is lost: it sits at byte 4, after the two double-byte kanji, and takes one byte.
    ASSERT_EQ(text.Originals().size(), 1u);
    EXPECT_EQ(text.Originals()[0], (SjisText::Original{4, 1, U'♡'}));
    // 〜, ¥ and − count as lost because their bytes read back as other characters, and U+FFFE has
    // no code at all.
    for (const char32_t lost : {U'♡', U'😀', U'〜', U'¥', U'−', U'\uFFFE'})
        EXPECT_TRUE(Cp932LosesCharacter(lost)) << static_cast<std::uint32_t>(lost);
    // ～, －, the backslash and the rest are kept because their bytes read back as the same
    // character.
    for (const char32_t kept : {U'A', U'?', U'\\', U'東', U'～', U'－', U'ｱ', U'①', U'髙'})
        EXPECT_FALSE(Cp932LosesCharacter(kept)) << static_cast<std::uint32_t>(kept);
}

TEST(SjisText, RoutinesCarryKeptCharactersWhileTheirBytesStayWhole) {
    struct Case {
        std::string name;
        std::function<SjisText(const SjisText&)> edit;
        std::string utf8, expected;
    };
    // The expected texts show which originals survive. StripTags drops the ♡ inside the removed
    // tag but keeps the one in the text. StringReplace matches "&NBSP;" regardless of case.
    // Replacing "?" turns the lost characters' "?" bytes into "!" and drops their originals. −
    // becomes the full-width minus, so ToHalfWidthDigits makes it "-".
    const Case cases[] = {
        {"Trim", [](const SjisText& s) { return Trim(s); }, " \t♡ 😀 \r", "♡ 😀"},
        {"StripTags", [](const SjisText& s) { return StripTags(s); }, "<b title=\"♡\">愛♡</b>😀<",
         "愛♡😀<"},
        {"StringReplace", [](const SjisText& s) { return StringReplace(s, "&NBSP;", " "); },
         "♡&nbsp;〜&Nbsp;😀", "♡ 〜 😀"},
        {"replaced question mark", [](const SjisText& s) { return StringReplace(s, "?", "!"); },
         "?♡?", "!!!"},
        {"ToHalfWidthDigits", [](const SjisText& s) { return ToHalfWidthDigits(s); },
         "〒１２３−４５６７　♡", "〒123-4567 ♡"},
        {"SubString", [](const SjisText& s) { return SubString(s, 2, 3); }, "a♡〜b", "♡〜"},
        // Half of the wave dash's two bytes is no character any more.
        {"SubString cutting a character", [](const SjisText& s) { return SubString(s, 1, 2); },
         "♡〜", "♡?"},
        {"concatenation", [](const SjisText& s) { return s + SjisText(std::string(" / ")) + s; },
         "♡😀", "♡😀 / ♡😀"},
    };
    for (const Case& c : cases) {
        const SjisText edited = c.edit(Utf8ToSjisText(c.utf8));
        EXPECT_EQ(ToUtf8(edited), c.expected) << c.name;
        ExpectOriginalsInPlace(edited);
    }
}

TEST(SjisText, SplitTextCarriesKeptCharactersIntoThePieces) {
    std::vector<SjisText> pieces;
    SplitText(Utf8ToSjisText("/wedding/café😀/"), "/", pieces);
    // The leading and trailing "/" give no empty pieces, and the second piece keeps both é and 😀.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(ToUtf8(pieces[0]), "wedding");
    EXPECT_EQ(ToUtf8(pieces[1]), "café😀");
}

TEST(SjisText, CleanedTextIsTheCleanedLineWithItsCharacters) {
    const std::string raw = "\t<p class=\"x\">挙式♡<br>〜18:00 ＆ 😀</p>  \r";
    // The raw line is UTF-8. CleanedText removes the tags and trims the line as CleanedLine does,
    // but ♡, 〜 and 😀 survive the round trip.
    const SjisText cleaned = CleanedText(raw);
    EXPECT_EQ(cleaned.Bytes(), CleanedLine(raw));
    EXPECT_EQ(ToUtf8(cleaned), "挙式♡〜18:00 ＆ 😀");
    EXPECT_EQ(ConvertedText(raw).Bytes(), ConvertedLine(raw));
}

// Random texts of the pieces page values are made of, edited by random chains of the
// routines: the tracked routines give exactly the bytes of the plain ones, and keep every
// character where its own conversion stands.
TEST(SjisText, TrackedRoutinesGiveTheBytesOfThePlainOnes) {
    // The pieces mix ASCII that the routines act on (tags, "&nbsp;", "?" and blanks), characters
    // CP932 keeps, lost characters, ill-formed bytes and a NUL, so edits often land on a lost
    // character's bytes.
    const std::vector<std::string> alphabet = {
        "a",
        "A",
        " ",
        "\t",
        "\r",
        "?",
        "<",
        ">",
        "/",
        "\"",
        "-",
        "&nbsp;",
        "&NBSP;",
        "&yen;",
        "東",
        "ア",
        "ャ",
        "１",
        "　",
        "－",
        "−",
        "〜",
        "¥",
        "♡",
        "😀",
        "é",
        "\x80",
        "\xE3\x81",
        std::string(1, '\0'),
    };
    struct Edit {
        std::function<std::string(std::string_view)> plain;
        std::function<SjisText(const SjisText&)> tracked;
    };
    // Each Edit pairs a plain routine on bytes with its tracked twin. The "?" and "－" replacements
    // hit the bytes of lost characters, and SubString(3, 7) can cut a double-byte character in
    // two.
    const std::vector<Edit> edits = {
        {[](std::string_view s) { return Trim(s); }, [](const SjisText& s) { return Trim(s); }},
        {[](std::string_view s) { return StripTags(s); },
         [](const SjisText& s) { return StripTags(s); }},
        {[](std::string_view s) { return StringReplace(s, "&nbsp;", " "); },
         [](const SjisText& s) { return StringReplace(s, "&nbsp;", " "); }},
        {[](std::string_view s) { return StringReplace(s, "?", "<>"); },
         [](const SjisText& s) { return StringReplace(s, "?", "<>"); }},
        {[](std::string_view s) { return StringReplace(s, Sjis("－"), "---"); },
         [](const SjisText& s) { return StringReplace(s, Sjis("－"), "---"); }},
        {[](std::string_view s) { return ToHalfWidthDigits(s); },
         [](const SjisText& s) { return ToHalfWidthDigits(s); }},
        {[](std::string_view s) { return std::string(SubString(s, 3, 7)); },
         [](const SjisText& s) { return SubString(s, 3, 7); }},
        {[](std::string_view s) { return std::string(s) + " x " + std::string(s); },
         [](const SjisText& s) { return s + " x " + s; }},
    };
    std::mt19937 random(19);
    // 3000 rounds, each with up to 12 pieces and 1 to 4 edits. The fixed seed 19 makes a failure
    // repeat, and chain records the edit indices for the failure message.
    for (int round = 0; round < 3000; ++round) {
        std::string utf8;
        const int length = std::uniform_int_distribution(0, 12)(random);
        for (int k = 0; k < length; ++k)
            utf8 += alphabet[std::uniform_int_distribution<std::size_t>(
                0, alphabet.size() - 1)(random)];
        // Both forms start from the same UTF-8 and get each edit in the same order, so any
        // difference in bytes comes from a tracked routine.
        std::string plain = Utf8ToAnsi(utf8);
        SjisText tracked = Utf8ToSjisText(utf8);
        std::string chain;
        const int steps = std::uniform_int_distribution(1, 4)(random);
        for (int step = 0; step < steps; ++step) {
            const std::size_t e =
                std::uniform_int_distribution<std::size_t>(0, edits.size() - 1)(random);
            chain += std::to_string(e) + " ";
            plain = edits[e].plain(plain);
            tracked = edits[e].tracked(tracked);
        }
        ASSERT_EQ(tracked.Bytes(), plain) << "text " << utf8 << ", edits " << chain;
        ExpectOriginalsInPlace(tracked);
        // Splitting both results at "/" must give the same number of pieces with the same bytes.
        std::vector<std::string> plainPieces;
        std::vector<SjisText> trackedPieces;
        SplitText(plain, "/", plainPieces);
        SplitText(tracked, "/", trackedPieces);
        ASSERT_EQ(trackedPieces.size(), plainPieces.size());
        for (std::size_t k = 0; k < plainPieces.size(); ++k)
            EXPECT_EQ(trackedPieces[k].Bytes(), plainPieces[k]);
    }
}

}  // namespace
}  // namespace kavrin
