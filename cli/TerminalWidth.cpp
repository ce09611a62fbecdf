#include "cli/TerminalWidth.h"

#include <sys/ioctl.h>
#include <wchar.h>

#include <clocale>
#include <limits>
#include <utility>

#include "common/text/Utf8Sequence.h"

namespace kavrin {

namespace {

// The widths come from the C.UTF-8 character table through a locale of this thread's own, so
// neither the user's LC_CTYPE nor the process's locale is involved.
class Utf8WidthLocale {
public:
    Utf8WidthLocale() : own_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
        if (own_) previous_ = uselocale(own_);
    }
    ~Utf8WidthLocale() {
        if (!own_) return;
        uselocale(previous_);
        freelocale(own_);
    }
    Utf8WidthLocale(const Utf8WidthLocale&) = delete;
    Utf8WidthLocale& operator=(const Utf8WidthLocale&) = delete;

private:
    locale_t own_;
    locale_t previous_ = static_cast<locale_t>(0);
};

// East Asian Wide and Fullwidth blocks, for when the C library cannot say.
bool IsWideByBlock(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

int FallbackColumns(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
    return IsWideByBlock(c) ? 2 : 1;
}

int ColumnsUnderOwnLocale(char32_t character) {
    const int columns = wcwidth(static_cast<wchar_t>(character));
    return columns >= 0 ? columns : FallbackColumns(character);
}

// Walks utf8 a character at a time while the columns used stay within limit. Returns the bytes
// walked and the columns they take.
std::pair<std::size_t, int> WalkColumns(std::string_view utf8, int limit) {
    const Utf8WidthLocale widths;
    int used = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const int length = Utf8SequenceAt(utf8, at);
        // A byte that starts no well-formed character takes a column on its own.
        const int width = length > 0 ? ColumnsUnderOwnLocale(Utf8CharacterAt(utf8, at, length)) : 1;
        if (used + width > limit) break;
        used += width;
        at += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    return {at, used};
}

}  // namespace

int CharacterColumns(char32_t character) {
    const Utf8WidthLocale widths;
    return ColumnsUnderOwnLocale(character);
}

int TextColumns(std::string_view utf8) {
    return WalkColumns(utf8, std::numeric_limits<int>::max()).second;
}

std::string CutToColumns(std::string_view utf8, int columns) {
    return std::string(utf8.substr(0, WalkColumns(utf8, columns).first));
}

int TerminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace kavrin
