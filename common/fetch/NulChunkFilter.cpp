/*
 * Streams body pieces to the sink, dropping each chunk's tail from its first NUL. positionInChunk_
 * and droppingRestOfChunk_ carry the chunk state between calls.
 */
#include "common/fetch/NulChunkFilter.h"

#include <algorithm>

namespace kavrin {

bool NulChunkFilter::Feed(std::string_view piece, const Sink& sink) {
    while (!piece.empty()) {
        // A segment never crosses a chunk end. At position 990, a 30-byte piece is handled as 10
        // bytes here and 20 bytes in the next chunk.
        const std::size_t take = std::min(piece.size(), kChunkSize - positionInChunk_);
        const std::string_view segment = piece.substr(0, take);
        if (!droppingRestOfChunk_) {
            const std::size_t nul = segment.find('\0');
            const std::string_view kept = segment.substr(0, nul);
            if (!kept.empty() && !sink(kept)) {
                return false;
            }
            droppingRestOfChunk_ = nul != std::string_view::npos;
        }
        positionInChunk_ += take;
        if (positionInChunk_ == kChunkSize) {
            positionInChunk_ = 0;
            droppingRestOfChunk_ = false;
        }
        piece.remove_prefix(take);
    }
    return true;
}

}  // namespace kavrin
