#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// Converts UTF-8 page text to Shift_JIS (code page 932). Each character that code page 932
// cannot hold, each character above U+FFFF and each maximal ill-formed subpart of the
// input becomes one '?'; the rest of the text is kept.
std::string Utf8ToAnsi(std::string_view utf8);

// Converts Shift_JIS text to UTF-8, a '?' standing for each byte sequence it cannot read. A lead
// byte pairs only with a byte of the trail range; otherwise it stands alone.
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace kavrin
