#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kavrin {

// The fixed choice lists of a run. The window shows them in this order, the command line
// accepts their names and positions, and the search query is built from their indexes.
inline constexpr std::size_t kPrefectureCount = 47;
inline constexpr std::size_t kCategoryCount = 16;

// UTF-8 names; the index plus 1 is the prefecture's JIS code.
extern const std::array<std::string_view, kPrefectureCount> kPrefectureNames;
extern const std::array<std::string_view, kCategoryCount> kCategoryNames;

using AreaSelection = std::array<bool, kPrefectureCount>;
using CategorySelection = std::array<bool, kCategoryCount>;

}  // namespace kavrin
