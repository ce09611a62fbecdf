/*
 * Both terms trim the raw UTF-8 line before converting it; CleanedText then strips tags and trims
 * again.
 */
#include "common/text/TextLineTerms.h"

#include "common/text/StringOps.h"
#include "common/text/Utf8ToSjisText.h"

namespace kavrin {

SjisText ConvertedText(std::string_view raw) {
    return Utf8ToSjisText(TrimView(raw));
}

SjisText CleanedText(std::string_view raw) {
    return Trim(StripTags(Utf8ToSjisText(TrimView(raw))));
}

}  // namespace kavrin
