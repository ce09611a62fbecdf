/*
 * Reads bytes as Shift_JIS or UTF-8 by byte ranges alone, without the program's converters, so the
 * targets can check the program's output against these readings. The Shift_JIS routines pair a
 * lead byte with the next byte only when that is a trail byte. Utf8Characters splits text into
 * characters, each marked well-formed or not, and IsWellFormedUtf8 holds when all are, so empty
 * text counts as well-formed.
 */
#include "fuzz/TextForms.h"

#include <algorithm>

#include "common/text/ShiftJis.h"

namespace kavrin::fuzz {

bool IsWellFormedSjis(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsLeadByte(s[i])) continue;
        // A lead byte as the last byte, or one followed by a byte outside the trail range, fails
        // the whole text.
        if (i + 1 >= s.size() || !IsTrailByte(static_cast<unsigned char>(s[i + 1]))) return false;
        ++i;
    }
    return true;
}

std::vector<std::size_t> SjisCharacterEnds(std::string_view s) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < s.size();) {
        const bool pair = IsLeadByte(s[i]) && i + 1 < s.size() &&
                          IsTrailByte(static_cast<unsigned char>(s[i + 1]));
        // A lead byte with no trail byte after it is a one-byte character of its own: "\x82\x20"
        // gives ends {1, 2}.
        i += pair ? 2 : 1;
        ends.push_back(i);
    }
    return ends;
}

std::vector<Utf8Character> Utf8Characters(std::string_view s) {
    std::vector<Utf8Character> characters;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i++]);
        int length = lead < 0x80 ? 1 : 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        if (lead >= 0xE0 && lead <= 0xEF) length = 3;
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        int matched = 1;
        // The first out-of-range byte ends the character as ill-formed and stays at i to start the
        // next one: E3 41 gives ends 1 and 2.
        for (; matched < length && i < s.size(); ++matched, ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b < low || b > high) break;
            low = 0x80;
            high = 0xBF;
        }
        characters.push_back({i, length > 0 && matched == length});
    }
    return characters;
}

bool IsWellFormedUtf8(std::string_view s) {
    return std::ranges::all_of(Utf8Characters(s), &Utf8Character::wellFormed);
}

}  // namespace kavrin::fuzz
