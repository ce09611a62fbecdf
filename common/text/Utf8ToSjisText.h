#pragma once

#include <string_view>

#include "common/text/SjisText.h"

namespace kavrin {

// UTF-8 page text as tracked Shift_JIS: exactly the bytes of Utf8ToAnsi, keeping the
// character the site wrote wherever those bytes do not give it back. An ill-formed sequence
// stays a plain "?": the site wrote no character there.
SjisText Utf8ToSjisText(std::string_view utf8);

// Whether code page 932 loses character: it has no code for it (it becomes "?"), or its code
// reads back as another character.
bool Cp932LosesCharacter(char32_t character);

}  // namespace kavrin
