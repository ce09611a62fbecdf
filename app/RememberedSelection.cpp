/*
 * Moves the two lists' ticks between the window and the settings file: LoadRememberedList restores
 * one list from its stored value, and SaveRememberedSelection writes both lists' TickStates back
 * together.
 */
#include "app/RememberedSelection.h"

#include <QCheckBox>
#include <algorithm>

#include "app/CheckListBox.h"
#include "common/settings/IniFile.h"
#include "common/settings/Selection.h"
#include "common/settings/SettingsLocation.h"
#include "common/settings/SiteRoot.h"

namespace kavrin {

void LoadRememberedList(const IniFile& settings, std::string_view key, CheckListBox& list,
                        QCheckBox& selectAll) {
    const std::string value = settings.ReadString(kConfigSection, key, "");
    int highlight = 0;
    // A missing or empty value leaves every item unticked and highlights the first.
    if (!value.empty()) {
        const auto ticked = DecodeSelection(value, static_cast<std::size_t>(list.Count()));
        int tickedCount = 0;
        for (int i = 0; i < list.Count(); ++i) {
            if (!ticked[static_cast<std::size_t>(i)]) continue;
            list.SetChecked(i, true);
            ++tickedCount;
        }
        // FirstChecked is clamped at 0, so when no stored item was ticked the highlight falls back
        // to the first item.
        highlight = std::max(list.FirstChecked(), 0);
        // Runs the select-all handler, which ticks everything and focuses the list.
        if (tickedCount == list.Count()) selectAll.setChecked(true);
    }
    list.setCurrentRow(highlight);
}

std::vector<bool> TickStates(const CheckListBox& list) {
    std::vector<bool> ticked;
    for (int i = 0; i < list.Count(); ++i)
        ticked.push_back(list.Checked(i));
    return ticked;
}

bool SaveRememberedSelection(const std::filesystem::path& settingsPath,
                             const CheckListBox& categories, const CheckListBox& areas) {
    if (!EnsureSettingsFolder(settingsPath)) return false;
    IniFile settings(settingsPath);
    // Categories go before areas, the order WriteSelection takes them in.
    return WriteSelection(settings, TickStates(categories), TickStates(areas));
}

}  // namespace kavrin
