#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

class QCheckBox;

namespace kavrin {

class CheckListBox;
class IniFile;

// Ticks the items the settings file's value under key marks, checks the select-all box when
// every item is ticked (its handler runs and focuses the list), and highlights the first ticked
// item (the first item when none is).
void LoadRememberedList(const IniFile& settings, std::string_view key, CheckListBox& list,
                        QCheckBox& selectAll);

// One state per item, in list order.
std::vector<bool> TickStates(const CheckListBox& list);

// Writes both lists into the settings file; nothing when its folder is missing (other than our
// own folder under the config home, which is made) or the file cannot be read safely.
bool SaveRememberedSelection(const std::filesystem::path& settingsPath,
                             const CheckListBox& categories, const CheckListBox& areas);

}  // namespace kavrin
