#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

// Appends the non-empty pieces of text between occurrences of delimiter (found as Pos
// finds them) to pieces, which is not cleared first.
void SplitText(std::string_view text, std::string_view delimiter, std::vector<std::string>& pieces);

}  // namespace kavrin
