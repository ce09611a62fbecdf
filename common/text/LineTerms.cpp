/*
 * Supplies the line tests and conversions the page readers use: each trims the raw UTF-8 line
 * first, then converts it to Shift_JIS as plain bytes or as tracked SjisText, and the cleaned
 * forms also strip tags and trim again.
 */
#include "common/text/LineTerms.h"

#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8ToAnsi.h"
#include "common/text/Utf8ToSjisText.h"

namespace kavrin {

bool CharactersAre(std::string_view raw, std::size_t a, std::size_t b, std::string_view marker) {
    // The length is b - a + 1, so a=3, b=5 takes three bytes from the third; b below a gives an
    // empty view.
    const std::string_view characters =
        SubString(TrimmedLine(raw), static_cast<std::ptrdiff_t>(a),
                  static_cast<std::ptrdiff_t>(b) - static_cast<std::ptrdiff_t>(a) + 1);
    return characters == marker;
}

std::string ConvertedLine(std::string_view raw) {
    return Utf8ToAnsi(TrimView(raw));
}

std::string CleanedLine(std::string_view raw) {
    return Trim(StripTags(Utf8ToAnsi(TrimView(raw))));
}

SjisText ConvertedText(std::string_view raw) {
    return Utf8ToSjisText(TrimView(raw));
}

SjisText CleanedText(std::string_view raw) {
    return Trim(StripTags(Utf8ToSjisText(TrimView(raw))));
}

}  // namespace kavrin
