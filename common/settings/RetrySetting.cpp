/*
 * Parses retry text strictly: it must be trimmed, whole, decimal and in range, or nothing is
 * returned.
 */
#include "common/settings/RetrySetting.h"

#include <charconv>

#include "common/text/StringOps.h"

namespace kavrin {

std::optional<int> RetriesFromText(std::string_view text) {
    text = TrimBlanks(text);
    int value = -1;
    const auto* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // "3x" stops from_chars early, so end misses last; "-1" and "12" parse but fall outside 0 to
    // kMaxRetries.
    if (text.empty() || error != std::errc{} || end != last || value < 0 || value > kMaxRetries) {
        return std::nullopt;
    }
    return value;
}

}  // namespace kavrin
