#include "common/text/HalfWidthDigits.h"

#include <array>
#include <utility>

#include "common/text/StringOps.h"

namespace kavrin {

std::string ToHalfWidthDigits(std::string_view s) {
    // Shift_JIS bytes of the full-width forms, in the order they are replaced.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kReplacements = {
        {
            {"\x81\x40", " "},  // ideographic space
            {"\x81\x7C", "-"},  // full-width minus
            {"\x82\x50", "1"},
            {"\x82\x51", "2"},
            {"\x82\x52", "3"},
            {"\x82\x53", "4"},
            {"\x82\x54", "5"},
            {"\x82\x55", "6"},
            {"\x82\x56", "7"},
            {"\x82\x57", "8"},
            {"\x82\x58", "9"},
            {"\x82\x4F", "0"},
        }};
    std::string result(s);
    for (const auto& [fullWidth, ascii] : kReplacements)
        result = StringReplace(result, fullWidth, ascii);
    return result;
}

}  // namespace kavrin
