#pragma once

#include <string_view>

namespace kavrin {

// The columns a character takes on a terminal or in a spreadsheet column: 2 for East Asian
// wide and full-width ones, 0 for combining marks and controls, 1 otherwise. The widths come
// from the C.UTF-8 character table, whatever the user's locale.
int CharacterColumns(char32_t character);

// The columns of UTF-8 text; a byte that starts no well-formed character counts as one.
int TextColumns(std::string_view utf8);

}  // namespace kavrin
