/*
 * Encodes one code point as UTF-8, choosing 1 to 4 bytes by its value and spreading its bits six
 * at a time into continuation bytes.
 */
#pragma once

#include <string>

namespace kavrin {

// Appends the UTF-8 form of character (up to U+10FFFF) to out.
inline void AppendUtf8(std::string& out, char32_t character) {
    const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        byte(character);
    } else if (character < 0x800) {
        // Example: U+00E9 gives C3 A9.
        byte(0xC0 | (character >> 6));
        byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        byte(0xE0 | (character >> 12));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    } else {
        // Example: U+1F600 gives F0 9F 98 80.
        byte(0xF0 | (character >> 18));
        byte(0x80 | ((character >> 12) & 0x3F));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    }
}

}  // namespace kavrin
