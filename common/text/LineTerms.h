#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/SjisText.h"
#include "common/text/StringOps.h"

namespace kavrin {

// The terms in which the page readers test and take page lines. A raw line is a line as
// read back from the page file (UTF-8 bytes).

// The raw line after Trim.
inline std::string_view TrimmedLine(std::string_view raw) {
    return TrimView(raw);
}

// Whether bytes a to b (1-based) of the trimmed line equal marker exactly.
bool CharactersAre(std::string_view raw, std::size_t a, std::size_t b, std::string_view marker);

// Whether the raw line holds marker anywhere (a plain byte search).
inline bool Contains(std::string_view raw, std::string_view marker) {
    return raw.find(marker) != std::string_view::npos;
}

// The trimmed line converted to Shift_JIS; tags stay in.
std::string ConvertedLine(std::string_view raw);

// Trim, Utf8ToAnsi, StripTags, Trim, in this order.
std::string CleanedLine(std::string_view raw);

// The converted and the cleaned line as tracked text, for values: the same bytes, with the
// characters the site wrote where those bytes cannot say them.
SjisText ConvertedText(std::string_view raw);
SjisText CleanedText(std::string_view raw);

}  // namespace kavrin
