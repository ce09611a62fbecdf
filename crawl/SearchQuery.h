#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "crawl/Catalog.h"

namespace kavrin {

// The value of each category of the window's list, by list index.
extern const std::array<std::string_view, kCategoryCount> CategoryCodes;

// The two-digit JIS code of the prefecture at list index currentArea ("01" to "47").
std::string PrefectureCode(std::int32_t currentArea);

// The query key of the index's range followed by its code, e.g. "&st=001".
std::string CategoryParameter(std::size_t index);

// The query of a result list: "&tdfkn=" and the prefecture code, then one parameter per
// ticked category in list order, unless every category is ticked.
std::string BuildSearchQuery(std::int32_t currentArea, const CategorySelection& categoryTicked);

}  // namespace kavrin
