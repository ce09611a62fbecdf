#pragma once

// The bytes of the sample site's /fault/bytes bodies, shared with the tests that check
// what a fetch wrote: byte k is a letter, with a line end after every 63 letters.

#include <cstddef>

namespace kavrin::sample {

constexpr char BodyPatternByte(std::size_t offset) {
    return offset % 64 == 63 ? '\n' : static_cast<char>('a' + offset % 26);
}

}  // namespace kavrin::sample
