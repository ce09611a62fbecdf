#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// Replaces the full-width space, the full-width minus and the full-width digits of a
// Shift_JIS string with their ASCII forms; nothing else is touched.
std::string ToHalfWidthDigits(std::string_view s);

}  // namespace kavrin
