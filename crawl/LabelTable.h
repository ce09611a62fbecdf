#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/text/StringOps.h"

namespace kavrin {

// One entry of a page's label table: a label (Shift_JIS) and the venue field it fills.
struct LabelField {
    std::string label;
    int field;
};

// The field of the first entry whose label equals label ignoring letter case, or -1.
inline int LabelToField(std::span<const LabelField> table, std::string_view label) {
    for (const auto& entry : table) {
        if (AnsiCompareText(label, entry.label) == 0) return entry.field;
    }
    return -1;
}

}  // namespace kavrin
