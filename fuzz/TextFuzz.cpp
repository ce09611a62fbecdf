// The text routines over any bytes; the first byte chooses the routine.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/HalfWidthDigits.h"
#include "common/text/PageLines.h"
#include "common/text/ShiftJis.h"
#include "common/text/SjisText.h"
#include "common/text/SplitText.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8Encode.h"
#include "common/text/Utf8ToAnsi.h"
#include "common/text/Utf8ToSjisText.h"
#include "fuzz/Check.h"
#include "fuzz/SjisChars.h"
#include "fuzz/TextForms.h"

namespace kavrin::fuzz {
namespace {

// True for empty text too, and such input must come through both converters unchanged.
bool IsAscii(std::string_view s) {
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::ptrdiff_t QuestionMarks(std::string_view s) {
    return std::ranges::count(s, '?');
}

// A converter holds state between calls (its descriptor, the characters it has refused):
// the same text converts the same way again, and converting it in two pieces cut between
// characters gives the two halves of converting it whole.
template <typename Convert>
void CheckStateless(std::string_view in, const std::string& out,
                    const std::vector<std::size_t>& characterEnds, Convert convert) {
    // Calling the converter again on the same input makes any state kept from the first call show
    // up as a different result.
    Require(convert(in) == out, "converting again gives the same text");
    if (characterEnds.size() < 2) return;
    // Cuts at the end of the character just before the middle: with ends {1, 3, 4, 6}, index 4/2-1
    // = 1 gives cut 3. With fewer than two characters no cut leaves both pieces non-empty, hence
    // the return above.
    const std::size_t cut = characterEnds[characterEnds.size() / 2 - 1];
    Require(convert(in.substr(0, cut)) + convert(in.substr(cut)) == out,
            "converting in two pieces gives the same text");
}

void CheckUtf8ToAnsi(std::string_view in) {
    const std::string out = Utf8ToAnsi(in);
    if (IsAscii(in)) Require(out == in, "Utf8ToAnsi keeps ASCII as it is");
    const auto characters = Utf8Characters(in);
    // Question marks already in the input are subtracted, so only added ones count against the
    // number of characters as Utf8Characters reads them, where each ill-formed subpart counts as
    // one.
    Require(QuestionMarks(out) - QuestionMarks(in) <= std::ssize(characters),
            "Utf8ToAnsi: at most one '?' per input character");
    Require(IsWellFormedSjis(out), "Utf8ToAnsi gives well-formed Shift_JIS");
    // The cut points for CheckStateless are the ends of these UTF-8 characters, so a split never
    // falls inside a sequence.
    std::vector<std::size_t> ends;
    for (const auto& character : characters)
        ends.push_back(character.end);
    CheckStateless(in, out, ends, [](std::string_view s) { return Utf8ToAnsi(s); });
}

void CheckAnsiToUtf8(std::string_view in) {
    const std::string out = AnsiToUtf8(in);
    if (IsAscii(in)) Require(out == in, "AnsiToUtf8 keeps ASCII as it is");
    // Input is counted by SjisCharacterEnds, where a lead byte without a trail byte is a character
    // of its own and may yield one '?'.
    const auto ends = SjisCharacterEnds(in);
    Require(QuestionMarks(out) - QuestionMarks(in) <= std::ssize(ends),
            "AnsiToUtf8: at most one '?' per input character");
    Require(IsWellFormedUtf8(out), "AnsiToUtf8 gives well-formed UTF-8");
    CheckStateless(in, out, ends, [](std::string_view s) { return AnsiToUtf8(s); });
}

// Whether sub is s with some bytes left out.
bool IsSubsequence(std::string_view sub, std::string_view s) {
    // Each byte of s advances at when it equals the next wanted byte of sub; taking the earliest
    // match never loses a subsequence.
    std::size_t at = 0;
    for (const char c : s) {
        if (at < sub.size() && sub[at] == c) ++at;
    }
    return at == sub.size();
}

void CheckStripTags(std::string_view in) {
    const std::string out = StripTags(in);
    Require(IsSubsequence(out, in), "StripTags only removes bytes");
    if (in.find('<') == std::string_view::npos) Require(out == in, "StripTags: no tag, no change");
    // Only the first '<' left in the output is looked at, and no '>' may follow it anywhere.
    const std::size_t open = out.find('<');
    Require(open == std::string::npos || out.find('>', open) == std::string::npos,
            "StripTags leaves no '>' after a '<'");
}

bool MatchesIgnoringCase(std::string_view s, std::size_t at, std::string_view pattern) {
    // The length test comes first so that substr is never asked for bytes past the end of s.
    return at + pattern.size() <= s.size() &&
           AnsiCompareText(s.substr(at, pattern.size()), pattern) == 0;
}

void CheckPos(std::string_view pattern, std::string_view s) {
    const std::size_t p = Pos(pattern, s);
    const auto starts = CharStarts(s);
    // expected uses Pos's numbering: one-based, with 0 for no match or an empty pattern. For s
    // "ab" and pattern "b", i is 1 and expected is 2.
    std::size_t expected = 0;
    for (std::size_t i = 0; i < s.size() && !pattern.empty(); ++i) {
        // A match that begins on the second byte of a two-byte character does not count, so the
        // scan goes on to the next character start.
        if (starts[i] && s.substr(i).starts_with(pattern)) {
            expected = i + 1;
            break;
        }
    }
    Require(p == expected, "Pos finds the first match that starts a character");
}

// Replaces with a byte that occurs in neither string, then walks the result against s: each
// marker must stand for a match at a character start, everything else copied.
void CheckStringReplace(std::string_view pattern, std::string_view s) {
    constexpr char kMarker = '\x01';
    // A marker already in either string could not be told apart from a replacement in the output,
    // so such inputs are skipped.
    if (pattern.find(kMarker) != std::string_view::npos ||
        s.find(kMarker) != std::string_view::npos)
        return;
    const std::string out = StringReplace(s, pattern, std::string_view(&kMarker, 1));
    const auto starts = CharStarts(s);
    std::size_t at = 0;
    // at is the position in s that the next output byte stands for: a marker moves it past a whole
    // match, any other byte past one copied byte.
    for (const char c : out) {
        if (c == kMarker) {
            Require(at < s.size() && starts[at], "StringReplace matches only at character starts");
            // Unlike CheckPos, the match is tested with MatchesIgnoringCase, so a replaced span
            // may differ from the pattern where AnsiCompareText still gives 0.
            Require(MatchesIgnoringCase(s, at, pattern), "StringReplace replaces only matches");
            at += pattern.size();
        } else {
            Require(at < s.size() && s[at] == c, "StringReplace copies what does not match");
            ++at;
        }
    }
    Require(at == s.size(), "StringReplace keeps the whole text");
}

void CheckSplitText(std::string_view delimiter, std::string_view text) {
    // The vector starts with one entry so that a SplitText that cleared its output instead of
    // appending would fail the next check.
    std::vector<std::string> pieces{"kept"};
    SplitText(text, delimiter, pieces);
    Require(pieces.front() == "kept", "SplitText appends");
    std::size_t at = 0;
    const auto skipDelimiters = [&] {
        // An empty delimiter is never skipped, since every text starts with it and the loop would
        // not end. Runs of delimiters are skipped whole: "a,,b" with "," must give just "a" and
        // "b".
        while (!delimiter.empty() && text.substr(at).starts_with(delimiter))
            at += delimiter.size();
    };
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const std::string& piece = pieces[k];
        Require(!piece.empty(), "SplitText gives no empty piece");
        skipDelimiters();
        Require(text.substr(at).starts_with(piece), "SplitText pieces are the text in order");
        at += piece.size();
    }
    skipDelimiters();
    Require(at == text.size(), "SplitText drops only delimiters");
}

void CheckHalfWidthDigits(std::string_view in) {
    const std::string out = ToHalfWidthDigits(in);
    // Every listed form starts with byte 0x81 or 0x82, so text holding neither byte must come back
    // unchanged.
    const bool touched =
        in.find('\x81') != std::string_view::npos || in.find('\x82') != std::string_view::npos;
    if (!touched) Require(out == in, "ToHalfWidthDigits: no full-width form, no change");
    static constexpr std::array<std::string_view, 12> kFullWidth = {
        "\x81\x40", "\x81\x7C", "\x82\x4F", "\x82\x50", "\x82\x51", "\x82\x52",
        "\x82\x53", "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58"};
    // Pos counts only matches at character starts, so these byte pairs may still occur across the
    // boundary of two other characters.
    for (const auto form : kFullWidth)
        Require(Pos(form, out) == 0, "ToHalfWidthDigits leaves no full-width form");
}

void CheckPageLines(std::string_view bytes) {
    const auto lines = SplitPageLines(std::string(bytes));
    // The range constructor reaches the lines through their iterators, a different path from the
    // lines[k] index checked below.
    std::vector<std::string_view> walked(lines.begin(), lines.end());
    Require(walked.size() == lines.size(), "walking the lines gives every line");
    // Backwards, so that the index cannot lean on the line asked for before.
    for (std::size_t k = lines.size(); k-- > 0;)
        Require(lines[k] == walked[k], "line k is the k-th line walked");
    // at walks the original bytes: each line must be followed by "\r\n", a lone '\r' or '\n', or
    // the end. For "a\r\nb" the line "a" takes at to 1, the pair to 3, and "b" to 4, the end.
    std::size_t at = 0;
    for (std::size_t k = 0; k < walked.size(); ++k) {
        const std::string_view line = walked[k];
        Require(line.find_first_of("\r\n") == std::string_view::npos,
                "page lines hold no line end");
        Require(bytes.substr(at).starts_with(line), "page lines are the bytes in order");
        at += line.size();
        // Tested before the single-byte case so that CR LF is taken as one line end, not as two.
        if (bytes.substr(at).starts_with("\r\n")) {
            at += 2;
        } else if (at < bytes.size()) {
            Require(bytes[at] == '\r' || bytes[at] == '\n', "page lines end at a line end");
            ++at;
        } else {
            Require(k + 1 == walked.size(), "only the last line may lack a line end");
        }
    }
    Require(at == bytes.size(), "page lines and their ends give back the bytes");
}

// Every kept character of tracked text stands where its own conversion does.
void CheckOriginalsInPlace(const SjisText& text) {
    // previousEnd is the end of the last kept character, so each must start at or after it and
    // kept characters never overlap.
    std::size_t previousEnd = 0;
    for (const SjisText::Original& original : text.Originals()) {
        Require(original.offset >= previousEnd && original.offset + original.length <= text.size(),
                "kept characters are in order and within the text");
        // The kept character is encoded to UTF-8 and converted alone; its bytes in the text must
        // equal that conversion.
        std::string utf8;
        AppendUtf8(utf8, original.character);
        Require(text.Bytes().substr(original.offset, original.length) == Utf8ToAnsi(utf8),
                "a kept character stands where its conversion does");
        previousEnd = original.offset + original.length;
    }
}

// Converts UTF-8 text to tracked text and applies the routines the bytes choose, each to the
// plain and the tracked text: the bytes must stay the same throughout.
void CheckTrackedText(FuzzedDataProvider& input) {
    // The pattern is cut to whole characters and serves both the StringReplace edit and the final
    // SplitText.
    const std::string pattern = std::string(WholeCharacters(input.ConsumeRandomLengthString(8)));
    const std::string edits = input.ConsumeRandomLengthString(8);
    const std::string utf8 = input.ConsumeRemainingBytesAsString();
    SjisText tracked = Utf8ToSjisText(utf8);
    std::string plain = Utf8ToAnsi(utf8);
    Require(tracked.Bytes() == plain, "tracked conversion gives the bytes of Utf8ToAnsi");
    // Ill-formed input cannot be given back as it was, so the round trip is required only for
    // well-formed UTF-8.
    if (IsWellFormedUtf8(utf8))
        Require(ToUtf8(tracked) == utf8, "tracked text gives back its text");
    // Each byte of edits picks one routine by its value mod 6, so up to eight routines run in
    // order on both texts.
    for (const char edit : edits) {
        switch (static_cast<unsigned char>(edit) % 6) {
            case 0:
                plain = Trim(plain);
                tracked = Trim(tracked);
                break;
            case 1:
                plain = StripTags(plain);
                tracked = StripTags(tracked);
                break;
            case 2:
                plain = StringReplace(plain, pattern, "<>");
                tracked = StringReplace(tracked, pattern, "<>");
                break;
            case 3:
                plain = ToHalfWidthDigits(plain);
                tracked = ToHalfWidthDigits(tracked);
                break;
            case 4: {
                // Takes a substring from p, 0 to 7, of length 2p+1: edit byte 28 gives 28 % 6 = 4
                // and 28 / 6 % 8 = 4, so SubString(4, 9).
                const auto p = static_cast<unsigned char>(edit) / 6 % 8;
                plain = std::string(SubString(plain, p, 2 * p + 1));
                tracked = SubString(tracked, p, 2 * p + 1);
                break;
            }
            default:
                // Appending the text to itself makes its kept characters occur twice, and
                // CheckOriginalsInPlace later checks that they still stand in order.
                plain += plain;
                tracked += tracked;
                break;
        }
        // Checked after every edit, so a mismatch shows at the routine that caused it.
        Require(tracked.Bytes() == plain, "tracked routines give the bytes of the plain ones");
    }
    CheckOriginalsInPlace(tracked);
    Require(IsWellFormedUtf8(ToUtf8(tracked)), "tracked text gives well-formed UTF-8");
    // Both start empty, unlike in CheckSplitText, so the piece counts can be compared directly.
    std::vector<std::string> plainPieces;
    std::vector<SjisText> trackedPieces;
    SplitText(plain, pattern, plainPieces);
    SplitText(tracked, pattern, trackedPieces);
    Require(plainPieces.size() == trackedPieces.size(), "tracked SplitText gives the same pieces");
    for (std::size_t k = 0; k < plainPieces.size(); ++k)
        Require(trackedPieces[k].Bytes() == plainPieces[k],
                "tracked SplitText gives the same pieces");
}

}  // namespace
}  // namespace kavrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin::fuzz;
    // The first byte chooses the routine, so empty input has nothing to choose with.
    if (size == 0) return 0;
    FuzzedDataProvider input(data + 1, size - 1);
    // Values 2 and 3 both reach the Pos and StringReplace checks, and 7 falls to the default,
    // AnsiToUtf8.
    switch (data[0] % 9) {
        case 0:
            CheckUtf8ToAnsi(input.ConsumeRemainingBytesAsString());
            break;
        case 1:
            CheckStripTags(input.ConsumeRemainingBytesAsString());
            break;
        case 2:
        case 3: {
            const std::string pattern = input.ConsumeRandomLengthString(16);
            const std::string text = input.ConsumeRemainingBytesAsString();
            // A pattern ending in a lone lead byte is cut, since the program searches only for
            // whole characters.
            const std::string_view whole = WholeCharacters(pattern);
            CheckPos(whole, text);
            CheckStringReplace(whole, text);
            break;
        }
        case 4: {
            const std::string delimiter = input.ConsumeRandomLengthString(8);
            CheckSplitText(WholeCharacters(delimiter), input.ConsumeRemainingBytesAsString());
            break;
        }
        case 5:
            CheckHalfWidthDigits(input.ConsumeRemainingBytesAsString());
            break;
        case 6:
            CheckPageLines(input.ConsumeRemainingBytesAsString());
            break;
        case 8:
            CheckTrackedText(input);
            break;
        default:
            CheckAnsiToUtf8(input.ConsumeRemainingBytesAsString());
            break;
    }
    return 0;
}
