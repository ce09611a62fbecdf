/*
 * Runs the half-width digit edit over a string and returns the edited copy.
 */
#include "common/text/HalfWidthDigits.h"

#include "common/text/TextEdits.h"

namespace kavrin {

std::string ToHalfWidthDigits(std::string_view s) {
    ByteEdits edits(s);
    EditHalfWidthDigits(s, edits);
    return edits.Take();
}

}  // namespace kavrin
