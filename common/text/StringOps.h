#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrin {

// String routines over Shift_JIS byte strings. Lengths and 1-based positions count bytes.

// Removes every byte of value 0x20 or below from both ends (blanks and control
// characters); the full-width space stays.
std::string_view TrimView(std::string_view s);
inline std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

// Removes spaces and tabs from both ends; neither occurs as the second byte of a Shift_JIS
// character.
std::string_view TrimBlanks(std::string_view s);

// Whether a and b are equal when ASCII letters are folded byte by byte: for ASCII text such as
// URL parts and option words, and for settings names, which are compared that way.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Bytes p to p+n-1 (1-based), cut at the end of s; p below 1 counts as 1.
std::string_view SubString(std::string_view s, std::ptrdiff_t p, std::ptrdiff_t n);

// Copy of s with the single-byte ASCII letters upper-cased; trail bytes stay as they are.
std::string UpperAscii(std::string_view s);

// Replaces every occurrence of oldPattern, left to right without overlap, matching ASCII
// letters in either case. Occurrences start on character boundaries only; the inserted
// text is not searched again.
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern);

// 0 when a and b are equal ignoring the case of ASCII letters; otherwise the sign of the
// first difference of their upper-cased forms.
int AnsiCompareText(std::string_view a, std::string_view b);

// The value of s when s, after optional leading blanks, is an optional sign and decimal
// digits within the signed 32-bit range; otherwise defaultValue.
std::int32_t StrToIntDef(std::string_view s, std::int32_t defaultValue);

}  // namespace kavrin
