#include "common/text/Utf8ToSjisText.h"

#include <string>
#include <vector>

#include "common/text/ShiftJis.h"
#include "common/text/Utf8Encode.h"
#include "common/text/Utf8Sequence.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kBmpEnd = 0x10000;

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Bytes of Shift_JIS text that one character became: a "?" for one it could not take,
// else one Shift_JIS character.
std::size_t ConvertedLengthAt(std::string_view sjis, std::size_t j) {
    return sjis[j] == '?' ? 1 : CharLengthAt(sjis, j);
}

// For each character of the Basic Multilingual Plane, whether code page 932 loses it, as
// the converters of this program see it: every character converted once, and the result
// converted back, in one pass each.
class LostCharacters {
public:
    LostCharacters() : lost_(kBmpEnd, false) {
        std::string all;
        for (char32_t c = 0x80; c < kBmpEnd; ++c) {
            if (c < kFirstSurrogate || c > kLastSurrogate) AppendUtf8(all, c);
        }
        const std::string sjis = Utf8ToAnsi(all);
        const std::string back = AnsiToUtf8(sjis);
        std::size_t j = 0;
        std::size_t k = 0;
        for (char32_t c = 0x80; c < kBmpEnd; ++c) {
            if (c >= kFirstSurrogate && c <= kLastSurrogate) continue;
            if (j >= sjis.size() || k >= back.size()) {
                lost_.assign(kBmpEnd, true);  // out of step: keep every character
                return;
            }
            const bool refused = sjis[j] == '?';
            j += ConvertedLengthAt(sjis, j);
            const int length = Utf8SequenceAt(back, k);
            lost_[c] = refused || length <= 0 || Utf8CharacterAt(back, k, length) != c;
            k += length > 0 ? static_cast<std::size_t>(length) : 1;
        }
        for (char32_t c = 0; c < 0x80; ++c)
            lost_[c] = false;
    }

    bool Lost(char32_t c) const { return c >= kBmpEnd || lost_[c]; }

private:
    std::vector<bool> lost_;
};

const LostCharacters& Lost() {
    static const LostCharacters lost;
    return lost;
}

}  // namespace

bool Cp932LosesCharacter(char32_t character) {
    return Lost().Lost(character);
}

SjisText Utf8ToSjisText(std::string_view utf8) {
    std::string sjis = Utf8ToAnsi(utf8);
    // Walk the text and its conversion side by side: each character, or each ill-formed
    // subpart, became one "?" or one Shift_JIS character.
    std::vector<SjisText::Original> originals;
    const LostCharacters& lost = Lost();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < utf8.size()) {
        if (j >= sjis.size()) return SjisText(std::move(sjis));  // out of step: keep none
        if (IsAscii(utf8[i])) {
            ++i;
            ++j;
            continue;
        }
        const int length = Utf8SequenceAt(utf8, i);
        const std::size_t converted = ConvertedLengthAt(sjis, j);
        if (length > 0) {
            const char32_t character = Utf8CharacterAt(utf8, i, length);
            if (lost.Lost(character)) originals.push_back({j, converted, character});
        }
        i += static_cast<std::size_t>(length > 0 ? length : -length);
        j += converted;
    }
    if (j != sjis.size()) return SjisText(std::move(sjis));
    return SjisText(std::move(sjis), std::move(originals));
}

}  // namespace kavrin
