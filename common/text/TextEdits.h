#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "common/text/ShiftJis.h"
#include "common/text/StringOps.h"

namespace kavrin {

// The string routines the readers apply to values, each written once as a walk over a
// Shift_JIS text that tells an edit sink which byte ranges of the text it keeps, in order,
// and which bytes it puts in between. A sink has Keep(begin, end) for bytes [begin, end) of
// the text and Insert(bytes). Plain strings and tracked text (SjisText) run the same walk,
// so they come out with the same bytes.

// Collects the result as plain bytes.
class ByteEdits {
public:
    explicit ByteEdits(std::string_view source) : source_(source) {
        result_.reserve(source.size());
    }
    void Keep(std::size_t begin, std::size_t end) {
        result_.append(source_.substr(begin, end - begin));
    }
    void Insert(std::string_view bytes) { result_.append(bytes); }
    std::string Take() { return std::move(result_); }

private:
    std::string_view source_;
    std::string result_;
};

// StripTags: each tag run starts at a "<" and ends at the first ">" after it.
template <typename Sink>
void EditStripTags(std::string_view s, Sink& sink) {
    std::size_t start = 0;
    while (true) {
        const std::size_t open = s.find('<', start);
        if (open == std::string_view::npos) break;
        const std::size_t close = s.find('>', open + 1);
        // No ">" after this "<" means none after any later "<" either: the rest stays.
        if (close == std::string_view::npos) break;
        sink.Keep(start, open);
        start = close + 1;
    }
    sink.Keep(start, s.size());
}

// StringReplace: every occurrence of oldPattern that starts on a character boundary, left to
// right without overlap, ASCII letters matching in either case.
template <typename Sink>
void EditStringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                       Sink& sink) {
    if (oldPattern.empty() || oldPattern.size() > s.size()) {
        sink.Keep(0, s.size());
        return;
    }
    const std::string upper = UpperAscii(s);
    const std::string upperPattern = UpperAscii(oldPattern);
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (i + upperPattern.size() <= s.size() &&
            std::memcmp(upper.data() + i, upperPattern.data(), upperPattern.size()) == 0) {
            sink.Keep(kept, i);
            sink.Insert(newPattern);
            i += upperPattern.size();
            kept = i;
            continue;
        }
        i += CharLengthAt(s, i);
    }
    sink.Keep(kept, s.size());
}

// The ASCII form of a full-width space, minus or digit in Shift_JIS, or 0 for any other
// character.
inline char HalfWidthOf(std::string_view character) {
    if (character == "\x81\x40") return ' ';
    if (character == "\x81\x7C") return '-';
    if (character.size() == 2 && character[0] == '\x82') {
        const auto trail = static_cast<unsigned char>(character[1]);
        if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
    }
    return 0;
}

// ToHalfWidthDigits: one walk over whole characters; each replacement is ASCII, so it cannot
// form another.
template <typename Sink>
void EditHalfWidthDigits(std::string_view s, Sink& sink) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::string_view character = s.substr(i, CharLengthAt(s, i));
        const char halfWidth = HalfWidthOf(character);
        if (halfWidth != 0) {
            sink.Keep(kept, i);
            sink.Insert(std::string_view(&halfWidth, 1));
            kept = i + character.size();
        }
        i += character.size();
    }
    sink.Keep(kept, s.size());
}

// SplitText: calls piece(begin, end) for each non-empty piece of text between occurrences of
// delimiter (found as Pos finds them in the rest of the text), in order.
template <typename Piece>
void ForEachSplitPiece(std::string_view text, std::string_view delimiter, Piece piece) {
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t c = Pos(delimiter, text.substr(from));
        if (c == 0) {
            piece(from, text.size());
            return;
        }
        if (c > 1) piece(from, from + c - 1);
        from += c - 1 + delimiter.size();
    }
}

}  // namespace kavrin
