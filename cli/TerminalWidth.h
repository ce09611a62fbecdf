#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// The columns a character takes on a terminal: 2 for East Asian wide and full-width ones, 0 for
// combining marks and controls, 1 otherwise.
int CharacterColumns(char32_t character);

// The columns utf8 takes on a terminal, counted as CutToColumns counts them.
int TextColumns(std::string_view utf8);

// The longest start of utf8 that fits in columns terminal columns. Never cuts inside a character:
// a wide character that would need the last free column is left out whole. A byte that starts no
// valid UTF-8 character counts as one column on its own.
std::string CutToColumns(std::string_view utf8, int columns);

// The width of the terminal behind fd, or 0 when fd is no terminal or does not say.
int TerminalColumns(int fd);

}  // namespace kavrin
