#include "common/text/StripTags.h"

namespace kavrin {

std::string StripTags(std::string_view s) {
    std::string result;
    result.reserve(s.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t open = s.find('<', start);
        if (open == std::string_view::npos) break;
        const std::size_t close = s.find('>', open + 1);
        // No ">" after this "<" means none after any later "<" either: the rest stays.
        if (close == std::string_view::npos) break;
        result.append(s.substr(start, open - start));
        start = close + 1;
    }
    result.append(s.substr(start));
    return result;
}

}  // namespace kavrin
