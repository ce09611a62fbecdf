#include "common/settings/RetrySetting.h"

#include <charconv>

#include "common/settings/IniFile.h"
#include "common/settings/SiteRoot.h"
#include "common/text/StringOps.h"

namespace kavrin {

std::optional<int> RetriesFromText(std::string_view text) {
    text = TrimBlanks(text);
    int value = -1;
    const auto* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc{} || end != last || value < 0 || value > kMaxRetries) {
        return std::nullopt;
    }
    return value;
}

CheckedRetries ReadCheckedRetries(const IniFile& settings) {
    const std::string value = settings.ReadString(kConfigSection, kRetriesKey, "");
    if (value.empty()) return {};
    if (const auto retries = RetriesFromText(value)) return {*retries, {}};
    return {kDefaultRetries, "Retries \"" + value + "\" in " + settings.Path().string() +
                                 " is not a number from 0 to " + std::to_string(kMaxRetries)};
}

}  // namespace kavrin
