/*
 * Checks UTF-8 sequences against the table of well-formed byte sequences. LeadInfoOf maps a lead
 * byte to the expected length and the allowed range of the second byte. Utf8SequenceAt checks the
 * following bytes against those ranges, reporting either a length or the size of the maximal
 * ill-formed subpart. Utf8CharacterAt decodes a sequence that has already been found well-formed.
 */
#include "common/text/Utf8Sequence.h"

namespace kavrin {

namespace {

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

// The well-formed UTF-8 byte sequences (Unicode table 3-7): the expected length and the
// range of the second byte, by lead byte. Length 0 marks a byte that cannot lead.
struct LeadInfo {
    int length;
    ByteRange second;
};

LeadInfo LeadInfoOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, {0x80, 0xBF}};
    // E0 needs A0 or higher next, which rules out overlong three-byte forms; ED stops at 9F, which
    // rules out surrogates.
    if (lead == 0xE0) return {3, {0xA0, 0xBF}};
    if (lead == 0xED) return {3, {0x80, 0x9F}};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, {0x80, 0xBF}};
    // F0 needs 90 or higher next, which rules out overlong forms; F4 stops at 8F, which keeps
    // characters at or below U+10FFFF.
    if (lead == 0xF0) return {4, {0x90, 0xBF}};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, {0x80, 0xBF}};
    if (lead == 0xF4) return {4, {0x80, 0x8F}};
    return {0, {0, 0}};
}

bool InRange(unsigned char b, ByteRange r) {
    return b >= r.low && b <= r.high;
}

}  // namespace

int Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    const LeadInfo info = LeadInfoOf(lead);
    if (info.length == 0) return -1;
    int matched = 1;
    for (; matched < info.length; ++matched) {
        const std::size_t at = i + static_cast<std::size_t>(matched);
        // A negative result counts the bytes accepted so far. E2 82 41 gives -2, leaving the 41
        // for the next step.
        if (at >= s.size()) return -matched;
        const auto b = static_cast<unsigned char>(s[at]);
        const ByteRange range = matched == 1 ? info.second : ByteRange{0x80, 0xBF};
        if (!InRange(b, range)) return -matched;
    }
    return info.length;
}

std::size_t Utf8LengthOfLead(unsigned char lead) {
    const int length = LeadInfoOf(lead).length;
    return length > 0 ? static_cast<std::size_t>(length) : 1;
}

char32_t Utf8CharacterAt(std::string_view s, std::size_t i, int length) {
    // Indexed by length, so length must be 1 to 4.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = static_cast<unsigned char>(s[i]) & kLeadBits[length];
    for (int k = 1; k < length; ++k) {
        character = (character << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return character;
}

}  // namespace kavrin
