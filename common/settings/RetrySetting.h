#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrin {

// How often a page whose fetch failed in a way that may pass is tried again.
inline constexpr int kDefaultRetries = 2;
inline constexpr int kMaxRetries = 10;

// Settings-file key (section "Config") that holds the number of further tries.
inline constexpr std::string_view kRetriesKey = "Retries";

// text as a number of further tries (decimal, 0 to kMaxRetries, blanks around it ignored).
std::optional<int> RetriesFromText(std::string_view text);

}  // namespace kavrin
