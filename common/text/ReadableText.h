#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// A value the user wrote in a file, as UTF-8 for a message: valid UTF-8 as it is, anything else
// read as Shift_JIS (CP932), the encoding the settings file is written in, with '?' for each
// byte sequence neither reads. Control characters become '?' too, so that a value can neither
// break a message's lines nor send escape sequences to a terminal.
std::string ReadableText(std::string_view bytes);

}  // namespace kavrin
