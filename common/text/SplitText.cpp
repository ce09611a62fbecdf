#include "common/text/SplitText.h"

#include "common/text/ShiftJis.h"

namespace kavrin {

void SplitText(std::string_view text, std::string_view delimiter,
               std::vector<std::string>& pieces) {
    std::size_t from = 0;
    while (from < text.size()) {
        const std::string_view rest = text.substr(from);
        const std::size_t c = Pos(delimiter, rest);
        if (c == 0) {
            pieces.emplace_back(rest);
            return;
        }
        if (c > 1) pieces.emplace_back(rest.substr(0, c - 1));
        from += c - 1 + delimiter.size();
    }
}

}  // namespace kavrin
