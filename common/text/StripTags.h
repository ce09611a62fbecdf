#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// Removes the tag runs of s: each run starts at a "<" and ends at the first ">" after it,
// whatever lies between. A "<" with no ">" after it stays, with everything after it;
// character references are not decoded and blanks are not collapsed.
std::string StripTags(std::string_view s);

}  // namespace kavrin
