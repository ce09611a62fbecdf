/*
 * Finds a pattern in Shift_JIS text, trying only positions where characters start.
 */
#include "common/text/ShiftJis.h"

#include <cstring>

namespace kavrin {

std::size_t Pos(std::string_view pattern, std::string_view s) {
    if (pattern.empty() || s.empty() || pattern.size() > s.size()) return 0;
    const std::size_t last = s.size() - pattern.size();
    // Stepping by CharLengthAt means a match never begins on a trail byte.
    for (std::size_t i = 0; i <= last; i += CharLengthAt(s, i)) {
        if (std::memcmp(s.data() + i, pattern.data(), pattern.size()) == 0) return i + 1;
    }
    return 0;
}

}  // namespace kavrin
