#pragma once

#include <chrono>
#include <cstdint>

namespace kavrin {

// Limits of one fetch. The defaults are for real sites; tests shorten them.
struct FetchLimits {
    std::chrono::milliseconds connectTimeout{30'000};
    // A transfer is given up when fewer than stallBytesPerSecond arrive for stallTime.
    std::chrono::seconds stallTime{60};
    long stallBytesPerSecond = 1;
    // The whole fetch, redirects included, is given up after this long, so that a body that
    // trickles in just above the stall rate still ends.
    std::chrono::milliseconds wholeFetchTime{5 * 60 * 1000};
    // A body larger than this is not a page the readers could use; the fetch fails.
    std::int64_t maxBodyBytes = 16 * 1024 * 1024;
};

}  // namespace kavrin
