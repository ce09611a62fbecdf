/*
 * Builds the query string of a prefecture's result list from list indexes: a two-digit prefecture
 * code, then one key-and-code parameter per ticked category.
 */
#include "crawl/SearchQuery.h"

#include <cstdio>

namespace kavrin {

const std::array<std::string_view, kCategoryCount> CategoryCodes = {
    "001", "002", "003", "004", "011", "012", "013", "014",
    "015", "021", "022", "023", "024", "025", "026", "162",
};

std::string PrefectureCode(std::int32_t currentArea) {
    char code[16];
    // Index 0 gives "01" and index 12 gives "13", since %2.2d pads to two digits.
    std::snprintf(code, sizeof code, "%2.2d", currentArea + 1);
    return code;
}

std::string CategoryParameter(std::size_t index) {
    std::string_view key = "&tkch=";
    // Indexes 0 to 3 take "&st=", 4 to 8 "&ht=", the rest "&tkch="; index 5 gives "&ht=012". at
    // throws std::out_of_range past the table.
    if (index <= 3) {
        key = "&st=";
    } else if (index <= 8) {
        key = "&ht=";
    }
    return std::string(key).append(CategoryCodes.at(index));
}

std::string BuildSearchQuery(std::int32_t currentArea, const CategorySelection& categoryTicked) {
    std::string query = "&tdfkn=" + PrefectureCode(currentArea);
    // With none ticked this stays empty, so the query is the prefecture alone, as with all ticked.
    std::string categories;
    std::size_t ticked = 0;
    for (std::size_t index = 0; index < categoryTicked.size(); ++index) {
        if (!categoryTicked[index]) continue;
        categories += CategoryParameter(index);
        ++ticked;
    }
    // All categories ticked asks for the prefecture as a whole.
    if (ticked != categoryTicked.size()) query += categories;
    return query;
}

}  // namespace kavrin
