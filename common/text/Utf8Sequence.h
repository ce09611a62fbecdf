#pragma once

#include <cstddef>
#include <string_view>

namespace kavrin {

// Length of the UTF-8 sequence at s[i] when it is well-formed (1 to 4, Unicode table 3-7);
// otherwise minus the length of its maximal ill-formed subpart (at least 1 byte).
int Utf8SequenceAt(std::string_view s, std::size_t i);

// The length a lead byte announces (1 to 4); 1 for a byte that cannot lead.
std::size_t Utf8LengthOfLead(unsigned char lead);

// The character of a well-formed sequence of the given length at s[i].
char32_t Utf8CharacterAt(std::string_view s, std::size_t i, int length);

}  // namespace kavrin
