/*
 * Stores the ticked state of two lists as strings of '0' and '1' under two keys of section
 * kConfigSection, and turns such a string back into ticks.
 */
#include "common/settings/Selection.h"

#include "common/settings/IniFile.h"
#include "common/settings/SiteRoot.h"

namespace kavrin {

std::string EncodeSelection(const std::vector<bool>& ticked) {
    std::string value;
    // There is one character per item, so the final size is known up front.
    value.reserve(ticked.size());
    for (const bool isTicked : ticked)
        value += isTicked ? '1' : '0';
    return value;
}

std::vector<bool> DecodeSelection(std::string_view value, std::size_t count) {
    std::vector<bool> ticked(count, false);
    for (std::size_t i = 0; i < count && i < value.size(); ++i)
        ticked[i] = value[i] == '1';
    return ticked;
}

bool WriteSelection(IniFile& settings, const std::vector<bool>& categoryTicked,
                    const std::vector<bool>& areaTicked) {
    // Both writes are attempted even when the first fails, so one list is still remembered.
    const bool categoriesWritten =
        settings.WriteString(kConfigSection, kCategoryKey, EncodeSelection(categoryTicked));
    const bool areasWritten =
        settings.WriteString(kConfigSection, kAreaKey, EncodeSelection(areaTicked));
    return categoriesWritten && areasWritten;
}

}  // namespace kavrin
