#pragma once

#include <string>
#include <string_view>

#include "common/text/Utf8ToAnsi.h"

// Test fixtures are written in UTF-8; the routines work on Shift_JIS bytes.
inline std::string Sjis(std::string_view utf8) {
    return kavrin::Utf8ToAnsi(utf8);
}
