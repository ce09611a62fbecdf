#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace kavrin {

// The page file never holds a NUL byte. The body is cut into consecutive chunks of
// kChunkSize bytes counted from its first byte; within each chunk, the bytes from its
// first NUL byte to the chunk's end are dropped. The network hands the body over in
// pieces of any size, so the filter tracks the chunk position across calls and passes
// on the bytes to keep as they stream by, without holding a chunk.
class NulChunkFilter {
public:
    static constexpr std::size_t kChunkSize = 1000;

    // Called with each run of bytes to keep; returns false to stop (a write failed).
    using Sink = std::function<bool(std::string_view kept)>;

    // Feeds the next piece of the body; false when the sink refused a write.
    bool Feed(std::string_view piece, const Sink& sink);

private:
    std::size_t positionInChunk_ = 0;
    bool droppingRestOfChunk_ = false;
};

}  // namespace kavrin
