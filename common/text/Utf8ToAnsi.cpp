#include "common/text/Utf8ToAnsi.h"

#include <cstdint>

#include "common/text/Iconv.h"
#include "common/text/ShiftJis.h"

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
    if (lead == 0xE0) return {3, {0xA0, 0xBF}};
    if (lead == 0xED) return {3, {0x80, 0x9F}};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, {0x80, 0xBF}};
    if (lead == 0xF0) return {4, {0x90, 0xBF}};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, {0x80, 0xBF}};
    if (lead == 0xF4) return {4, {0x80, 0x8F}};
    return {0, {0, 0}};
}

bool InRange(unsigned char b, ByteRange r) {
    return b >= r.low && b <= r.high;
}

// Length of the sequence at s[i] when it is well-formed (1 to 4); otherwise minus the
// length of its maximal ill-formed subpart (at least 1 byte).
int SequenceAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    const LeadInfo info = LeadInfoOf(lead);
    if (info.length == 0) return -1;
    int matched = 1;
    for (; matched < info.length; ++matched) {
        const std::size_t at = i + static_cast<std::size_t>(matched);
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

std::size_t Cp932LengthOfLead(unsigned char lead) {
    return IsLeadByte(lead) ? 2 : 1;
}

Iconv& Utf8ToCp932() {
    thread_local Iconv converter("CP932", "UTF-8");
    return converter;
}

Iconv& Cp932ToUtf8() {
    thread_local Iconv converter("UTF-8", "CP932");
    return converter;
}

std::size_t AsciiRunEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // ASCII is the same in both: copy it without asking iconv.
        const std::size_t asciiEnd = AsciiRunEnd(utf8, i);
        result.append(utf8.substr(i, asciiEnd - i));
        i = asciiEnd;
        // A run of well-formed characters up to U+FFFF goes to iconv in one call.
        const std::size_t runStart = i;
        int length = 0;
        while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80 &&
               (length = SequenceAt(utf8, i)) > 1 && length < 4) {
            i += static_cast<std::size_t>(length);
        }
        if (i > runStart) {
            Utf8ToCp932().ConvertAppending(utf8.substr(runStart, i - runStart), result,
                                           Utf8LengthOfLead);
            continue;
        }
        if (i >= utf8.size() || static_cast<unsigned char>(utf8[i]) < 0x80) continue;
        // A character above U+FFFF, or an ill-formed subpart: one '?' each.
        result.push_back('?');
        i += static_cast<std::size_t>(length < 0 ? -length : length);
    }
    return result;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string result;
    result.reserve(ansi.size() + ansi.size() / 2);
    std::size_t i = 0;
    while (i < ansi.size()) {
        const std::size_t asciiEnd = AsciiRunEnd(ansi, i);
        result.append(ansi.substr(i, asciiEnd - i));
        i = asciiEnd;
        // A trail byte may be ASCII: walk whole characters. A lead byte pairs only with a byte
        // of the trail range, so that it can never swallow a quote or a comma.
        std::size_t runEnd = i;
        while (runEnd < ansi.size() && static_cast<unsigned char>(ansi[runEnd]) >= 0x80) {
            if (!IsLeadByte(ansi[runEnd])) {
                ++runEnd;
            } else if (runEnd + 1 < ansi.size() && IsTrailByte(ansi[runEnd + 1])) {
                runEnd += 2;
            } else {
                break;
            }
        }
        if (runEnd > i)
            Cp932ToUtf8().ConvertAppending(ansi.substr(i, runEnd - i), result, Cp932LengthOfLead);
        i = runEnd;
        if (i < ansi.size() && IsLeadByte(ansi[i]) &&
            !(i + 1 < ansi.size() && IsTrailByte(ansi[i + 1]))) {
            // A lead byte without its trail byte stands alone.
            result.push_back('?');
            ++i;
        }
    }
    return result;
}

}  // namespace kavrin
