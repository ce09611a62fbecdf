/*
 * Strips tags by running EditStripTags into a ByteEdits sink.
 */
#include "common/text/StripTags.h"

#include "common/text/TextEdits.h"

namespace kavrin {

std::string StripTags(std::string_view s) {
    ByteEdits edits(s);
    EditStripTags(s, edits);
    return edits.Take();
}

}  // namespace kavrin
