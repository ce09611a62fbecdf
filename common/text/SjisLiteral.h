#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

// A string literal usable as a template argument.
template <std::size_t N>
struct Literal {
    constexpr Literal(const char (&text)[N]) {
        std::copy_n(text, N, chars);
    }  // NOLINT: implicit by design
    constexpr std::string_view View() const { return {chars, N - 1}; }
    char chars[N];
};

// The Shift_JIS bytes of a UTF-8 literal, converted once: Sjis<"件中">().
template <Literal Text>
const std::string& Sjis() {
    static const std::string converted = Utf8ToAnsi(Text.View());
    return converted;
}

}  // namespace kavrin
