#include "common/text/HalfWidthDigits.h"

#include "common/text/ShiftJis.h"

namespace kavrin {

namespace {

// The ASCII form of a full-width space, minus or digit in Shift_JIS, or 0 for any other
// character.
char HalfWidthOf(std::string_view character) {
    if (character == "\x81\x40") return ' ';
    if (character == "\x81\x7C") return '-';
    if (character.size() == 2 && character[0] == '\x82') {
        const auto trail = static_cast<unsigned char>(character[1]);
        if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
    }
    return 0;
}

}  // namespace

std::string ToHalfWidthDigits(std::string_view s) {
    // One walk over whole characters; each replacement is ASCII, so it cannot form another.
    std::string result;
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::string_view character = s.substr(i, CharLengthAt(s, i));
        const char halfWidth = HalfWidthOf(character);
        if (halfWidth != 0)
            result += halfWidth;
        else
            result += character;
        i += character.size();
    }
    return result;
}

}  // namespace kavrin
