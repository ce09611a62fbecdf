#pragma once

#include <string_view>
#include <variant>

#include "cli/UsageError.h"
#include "crawl/Catalog.h"

namespace kavrin {

// A comma-separated list of prefectures: codes 1-47 (leading zeros allowed), names, or "all".
// The list is read in Unicode NFKC form, so full-width and half-width letters, digits and commas
// are one ("１３，大阪府"), and letters match in either case. A name is taken as the window lists
// it, without its closing 都, 道, 府 or 県 ("東京"), or by its start when that fits one
// prefecture only ("神奈"); a start that fits several is refused with the candidates. Blanks
// around items are ignored; an empty list ticks nothing.
std::variant<AreaSelection, UsageError> ParseAreaList(std::string_view list);

// The same for categories: positions 1-16 in the window's list, names ("貸切OK", "ガーデン"), or
// "all".
std::variant<CategorySelection, UsageError> ParseCategoryList(std::string_view list);

}  // namespace kavrin
