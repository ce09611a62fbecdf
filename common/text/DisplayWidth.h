#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// How wide text shows on a terminal or in a spreadsheet column. The widths come from the
// C.UTF-8 character table, whatever the user's locale.

// The columns a character takes: 2 for East Asian wide and full-width ones, 0 for combining
// marks and controls, 1 otherwise.
int CharacterColumns(char32_t character);

// The columns utf8 takes, counted as CutToColumns counts them.
int TextColumns(std::string_view utf8);

// The longest start of utf8 that fits in columns columns. Never cuts inside a character: a wide
// character that would need the last free column is left out whole. A byte that starts no
// valid UTF-8 character counts as one column on its own.
std::string CutToColumns(std::string_view utf8, int columns);

}  // namespace kavrin
