#pragma once

#include <string_view>

#include "common/text/SjisText.h"

namespace kavrin {

// The line terms of LineTerms.h that give values, as tracked text.

// The trimmed line converted to Shift_JIS; tags stay in.
SjisText ConvertedText(std::string_view raw);

// Trim, conversion, StripTags, Trim, in this order.
SjisText CleanedText(std::string_view raw);

}  // namespace kavrin
