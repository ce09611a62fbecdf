#include "crawl/WorkbookCell.h"

#include "common/text/Utf8Sequence.h"

namespace kavrin {

namespace {

constexpr std::string_view kEscapedUnderscore = "_x005F";

bool HoldsInXml(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the underscore at s[i] starts "_xHHHH_" (either case of x and of the digits).
bool StartsEscape(std::string_view s, std::size_t i) {
    if (s.size() - i < 7 || s[i] != '_' || (s[i + 1] != 'x' && s[i + 1] != 'X') || s[i + 6] != '_')
        return false;
    for (std::size_t k = 2; k < 6; ++k) {
        if (!IsHexDigit(s[i + k])) return false;
    }
    return true;
}

}  // namespace

std::string CellValue(std::string_view utf8) {
    // Kept characters only, first; then the longest start that fits the cell both as the value
    // (UTF-16 units) and as written (code points, escapes included).
    std::string kept;
    kept.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const int length = Utf8SequenceAt(utf8, at);
        if (length > 0 && HoldsInXml(Utf8CharacterAt(utf8, at, length)))
            kept.append(utf8.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    std::size_t units = 0;
    std::size_t written = 0;
    for (std::size_t at = 0; at < kept.size();) {
        const int length = Utf8SequenceAt(kept, at);
        units += length == 4 ? 2 : 1;
        written += StartsEscape(kept, at) ? kEscapedUnderscore.size() + 1 : 1;
        if (units > kCellCharacterLimit || written > kCellCharacterLimit) {
            kept.resize(at);
            break;
        }
        at += static_cast<std::size_t>(length);
    }
    return kept;
}

std::string CellXmlText(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (StartsEscape(value, i)) text += kEscapedUnderscore;
        text += value[i];
    }
    return text;
}

}  // namespace kavrin
