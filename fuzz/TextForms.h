#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kavrin::fuzz {

// Independent readings of the two encodings, for the targets to check the program against.

// The second byte of a two-byte Shift_JIS character.
constexpr bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Every lead byte is followed by a trail byte.
bool IsWellFormedSjis(std::string_view s);

// Where the characters of Shift_JIS text end, a lead byte taking the next byte only when
// that is a trail byte.
std::vector<std::size_t> SjisCharacterEnds(std::string_view s);

struct Utf8Character {
    std::size_t end;  // one past its last byte
    bool wellFormed;
};

// The characters of UTF-8 text as a decoder that replaces maximal ill-formed subparts sees
// them (Unicode table 3-7): each well-formed sequence or ill-formed subpart is one.
std::vector<Utf8Character> Utf8Characters(std::string_view s);

bool IsWellFormedUtf8(std::string_view s);

}  // namespace kavrin::fuzz
