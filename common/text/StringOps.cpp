/*
 * Implements byte-level routines on Shift_JIS strings: trimming, ASCII case folding and
 * comparison, 1-based substrings, pattern replacement through a ByteEdits sink, and 32-bit integer
 * parsing.
 */
#include "common/text/StringOps.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/text/ShiftJis.h"
#include "common/text/TextEdits.h"

namespace kavrin {

namespace {

// Covers the space and every control byte below it.
bool IsTrimmedByte(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

std::string_view TrimView(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsTrimmedByte(s[begin]))
        ++begin;
    while (end > begin && IsTrimmedByte(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

std::string_view TrimBlanks(std::string_view s) {
    // A string of only spaces and tabs gives an empty view.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Only A to Z fold; bytes above 0x7F compare as they are, and strings of different lengths are
    // unequal.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::ranges::equal(
        a, b, [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

std::string_view SubString(std::string_view s, std::ptrdiff_t p, std::ptrdiff_t n) {
    // On "abcdef", p=0, n=3 gives "abc"; p=5, n=10 gives "ef"; p=7 gives empty.
    if (p < 1) p = 1;
    const auto start = static_cast<std::size_t>(p - 1);
    if (n <= 0 || start >= s.size()) return {};
    return s.substr(start, static_cast<std::size_t>(n));
}

std::string UpperAscii(std::string_view s) {
    std::string upper(s);
    for (std::size_t i = 0; i < upper.size();) {
        // Whole characters are stepped over, so a trail byte in the a to z range is never changed.
        const std::size_t length = CharLengthAt(upper, i);
        if (length == 1 && upper[i] >= 'a' && upper[i] <= 'z')
            upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
        i += length;
    }
    return upper;
}

std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern) {
    ByteEdits edits(s);
    EditStringReplace(s, oldPattern, newPattern, edits);
    return edits.Take();
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    const std::string upperA = UpperAscii(a);
    const std::string upperB = UpperAscii(b);
    // The shared prefix decides first; failing that, the shorter string sorts first: "AB" against
    // "abc" gives -1.
    const int order =
        std::memcmp(upperA.data(), upperB.data(), std::min(upperA.size(), upperB.size()));
    if (order != 0) return order < 0 ? -1 : 1;
    if (upperA.size() == upperB.size()) return 0;
    return upperA.size() < upperB.size() ? -1 : 1;
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t defaultValue) {
    std::size_t i = 0;
    // Only spaces are skipped, not tabs.
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Empty input, blanks only, or a lone sign gives defaultValue.
    if (i == s.size()) return defaultValue;
    // Accumulate as a negative number so that the lowest 32-bit value fits.
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return defaultValue;
        // "2147483648" reaches -2147483648; negated for a positive sign it exceeds the maximum and
        // gives defaultValue.
        value = value * 10 - (s[i] - '0');
        // Stopping once below the lowest value minus one keeps the 64-bit accumulator from
        // overflowing on long digit strings.
        if (value < std::numeric_limits<std::int32_t>::min() - std::int64_t{1}) return defaultValue;
    }
    if (!negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(value);
}

}  // namespace kavrin
