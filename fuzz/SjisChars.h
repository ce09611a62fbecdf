#pragma once

#include <string_view>
#include <vector>

#include "common/text/ShiftJis.h"

namespace kavrin::fuzz {

// Which bytes of s start a character when s is read as Shift_JIS from its first byte.
inline std::vector<bool> CharStarts(std::string_view s) {
    std::vector<bool> starts(s.size(), false);
    for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i))
        starts[i] = true;
    return starts;
}

// s without a lead byte at its very end: patterns the program searches for are whole characters.
inline std::string_view WholeCharacters(std::string_view s) {
    const auto starts = CharStarts(s);
    if (!s.empty() && starts.back() && IsLeadByte(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace kavrin::fuzz
