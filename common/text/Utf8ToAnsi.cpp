#include "common/text/Utf8ToAnsi.h"

#include <cstdint>

#include "common/text/Iconv.h"
#include "common/text/ShiftJis.h"
#include "common/text/Utf8Sequence.h"

namespace kavrin {

namespace {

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
               (length = Utf8SequenceAt(utf8, i)) > 1 && length < 4) {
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
