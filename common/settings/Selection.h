#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

class IniFile;

// Keys of the remembered selection in section kConfigSection (SiteRoot.h).
inline constexpr std::string_view kCategoryKey = "Category";
inline constexpr std::string_view kAreaKey = "Area";

// One character per list item, in list order: "1" ticked, "0" not.
std::string EncodeSelection(const std::vector<bool>& ticked);

// The inverse for a list of count items: only the character "1" ticks its item; positions
// beyond the value's end are unticked and characters beyond count are ignored.
std::vector<bool> DecodeSelection(std::string_view value, std::size_t count);

template <std::size_t N>
std::string EncodeSelection(const std::array<bool, N>& ticked) {
    return EncodeSelection(std::vector<bool>(ticked.begin(), ticked.end()));
}

template <std::size_t N>
std::array<bool, N> DecodeSelectionArray(std::string_view value) {
    std::array<bool, N> ticked{};
    const auto decoded = DecodeSelection(value, N);
    for (std::size_t i = 0; i < N; ++i)
        ticked[i] = decoded[i];
    return ticked;
}

// Writes "Category" and then "Area" into section "Config" (the order a new file shows them).
// False when either write fails.
bool WriteSelection(IniFile& settings, const std::vector<bool>& categoryTicked,
                    const std::vector<bool>& areaTicked);

}  // namespace kavrin
