#pragma once

#include <cstddef>
#include <string_view>

namespace kavrin {

// Shift_JIS (code page 932) byte classes. A lead byte starts a two-byte character; the byte
// after it is a trail byte, which may look like an ASCII letter but never stands for one.
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsLeadByte(char b) {
    return IsLeadByte(static_cast<unsigned char>(b));
}

// A byte that may follow a lead byte as the second byte of a character.
constexpr bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
constexpr bool IsTrailByte(char b) {
    return IsTrailByte(static_cast<unsigned char>(b));
}

// Length of the character starting at s[i], reading s as Shift_JIS: 2 for a lead byte
// that has a byte after it, else 1.
inline std::size_t CharLengthAt(std::string_view s, std::size_t i) {
    return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

// 1-based position of the first occurrence of pattern in s that starts on a character
// boundary; 0 when there is none or either string is empty.
std::size_t Pos(std::string_view pattern, std::string_view s);

}  // namespace kavrin
