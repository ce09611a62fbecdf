#include "common/text/ReadableText.h"

#include "common/text/Utf8Sequence.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const int length = Utf8SequenceAt(text, i);
        if (length < 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F).
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string ReadableText(std::string_view bytes) {
    const std::string utf8 = IsValidUtf8(bytes) ? std::string(bytes) : AnsiToUtf8(bytes);
    std::string readable;
    readable.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int length = Utf8SequenceAt(utf8, i);
        // The conversion gives valid UTF-8; a length below 1 cannot occur, but never loops.
        const auto step = static_cast<std::size_t>(length > 0 ? length : 1);
        if (length <= 0 || IsControl(Utf8CharacterAt(utf8, i, length))) {
            readable += '?';
        } else {
            readable.append(utf8, i, step);
        }
        i += step;
    }
    return readable;
}

}  // namespace kavrin
