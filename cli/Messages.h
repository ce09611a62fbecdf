#pragma once

#include <string_view>

namespace kavrin {

// The window's own texts for the same situations, so both front ends say the same thing.
inline constexpr std::string_view kNoAreaTickedText = "都道府県は１つ以上を選択してください。";
inline constexpr std::string_view kNoCategoryTickedText =
    "式場の形式・条件は１つ以上を選択してください。";
inline constexpr std::string_view kNothingFoundText =
    "該当する結婚式場情報は見つかりませんでした。";

inline constexpr std::string_view kProgramName = "kavrin-crawl";

}  // namespace kavrin
