/*
 * Fill and FillCount both scan the pattern once in FillFrom, replacing place-holders with values.
 * FillCount turns the count into decimal text and makes it value {1}, so a translation can place
 * it anywhere.
 */
#include "cli/Translate.h"

#include <vector>

namespace kavrin {

namespace {

// The 0-based value a "{k}" at pattern[at] names, or -1 when none starts there.
int PlaceHolderAt(std::string_view pattern, std::size_t at, std::size_t valueCount) {
    // A place-holder is exactly three characters with one digit from 1 to 9. So "{0}" and "{10}"
    // stay as text: in "{10}", pattern[at + 2] is '0', not '}'.
    if (at + 2 >= pattern.size() || pattern[at] != '{' || pattern[at + 2] != '}') return -1;
    const char digit = pattern[at + 1];
    if (digit < '1' || digit > '9') return -1;
    const auto index = static_cast<std::size_t>(digit - '1');
    return index < valueCount ? static_cast<int>(index) : -1;
}

std::string FillFrom(std::string_view pattern, const std::vector<std::string_view>& values) {
    std::string filled;
    filled.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        if (const int index = PlaceHolderAt(pattern, at, values.size()); index >= 0) {
            filled += values[static_cast<std::size_t>(index)];
            // Values go into filled and are never scanned, so a "{1}" inside a value stays as it
            // is. For example, "{2} of {1}" with a and b gives "b of a".
            at += 3;
        } else {
            filled += pattern[at++];
        }
    }
    return filled;
}

}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return FillFrom(pattern, std::vector<std::string_view>(values));
}

std::string FillCount(const char* one, const char* many, long long count,
                      std::initializer_list<std::string_view> values) {
    // The views in all point into number, which lives until FillFrom has returned.
    const std::string number = std::to_string(count);
    std::vector<std::string_view> all{number};
    all.insert(all.end(), values.begin(), values.end());
    // Counts here are never negative; ngettext takes an unsigned one.
    const auto pluralCount = static_cast<unsigned long>(count < 0 ? 0 : count);
    // ngettext picks one or many by the catalog's plural rule. Untranslated, a count of 3 gives
    // "{1} rows" and then "3 rows".
    return FillFrom(ngettext(one, many, pluralCount), all);
}

}  // namespace kavrin
