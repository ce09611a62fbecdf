/*
 * Splits plain text by copying each piece range that ForEachSplitPiece reports into a new string
 * in pieces.
 */
#include "common/text/SplitText.h"

#include "common/text/TextEdits.h"

namespace kavrin {

void SplitText(std::string_view text, std::string_view delimiter,
               std::vector<std::string>& pieces) {
    ForEachSplitPiece(text, delimiter, [&](std::size_t begin, std::size_t end) {
        pieces.emplace_back(text.substr(begin, end - begin));
    });
}

}  // namespace kavrin
