#pragma once

#include <cstdio>

namespace kavrin::fuzz {

// A property that does not hold is a finding: name it, then stop the way libFuzzer records
// a crash (with the input saved).
[[noreturn]] inline void Fail(const char* property) {
    std::fprintf(stderr, "property failed: %s\n", property);
    std::fflush(stderr);
    __builtin_trap();
}

inline void Require(bool holds, const char* property) {
    if (!holds) Fail(property);
}

}  // namespace kavrin::fuzz
