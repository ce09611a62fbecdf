#pragma once

#include <chrono>

namespace kavrin {

// Time-outs of one fetch. The defaults are for real sites; tests shorten them.
struct FetchLimits {
    std::chrono::milliseconds connectTimeout{30'000};
    // A transfer is given up when fewer than stallBytesPerSecond arrive for stallTime.
    std::chrono::seconds stallTime{60};
    long stallBytesPerSecond = 1;
};

}  // namespace kavrin
