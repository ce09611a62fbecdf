#include "common/text/Iconv.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace kavrin {

namespace {

// Input is handed to iconv in chunks: iconv converts ahead over all it is given before it
// stops at a character to skip, so handing it the whole rest after each skip would cost
// time quadratic in the length of a text full of them. After a skip the chunk starts
// small and doubles with each chunk converted whole.
constexpr std::size_t kSmallestChunk = 16;
constexpr std::size_t kLargestChunk = 4096;

}  // namespace

Iconv::Iconv(const char* toCode, const char* fromCode) : descriptor_(iconv_open(toCode, fromCode)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + fromCode + " to " +
                                 toCode);
}

Iconv::~Iconv() {
    iconv_close(descriptor_);
}

void Iconv::ConvertAppending(std::string_view input, std::string& output,
                             std::size_t (*sequenceLength)(unsigned char)) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = output.size();
    // Room for twice the rest, enough for most text; grown by as much again when iconv runs
    // out of it. Never grown for a skipped character, which leaves room behind.
    const auto growRoom = [&] { output.resize(output.size() + inLeft * 2 + 4); };
    growRoom();
    std::size_t chunkLimit = kLargestChunk;
    bool afterSkip = false;
    // One '?' for the character at in, which iconv cannot convert.
    const auto skipCharacter = [&](std::size_t length) {
        if (written == output.size()) growRoom();
        output[written++] = '?';
        in += length;
        inLeft -= length;
        chunkLimit = kSmallestChunk;
        afterSkip = true;
    };
    while (inLeft > 0) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(*in));
        if (afterSkip && length <= inLeft && refused_.Contains({in, length})) {
            skipCharacter(length);
            continue;
        }
        afterSkip = false;
        const std::size_t chunk = std::min(inLeft, chunkLimit);
        std::size_t chunkLeft = chunk;
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(descriptor_, &in, &chunkLeft, &out, &outLeft);
        const int error = errno;
        inLeft -= chunk - chunkLeft;
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            chunkLimit = std::min(chunkLimit * 2, kLargestChunk);
            continue;
        }
        if (error == E2BIG) {
            growRoom();
            continue;
        }
        // A character cut at the chunk's end is whole at the start of the next chunk.
        if (error == EINVAL && chunkLeft < inLeft && chunkLeft < chunk) continue;
        // EILSEQ or EINVAL: one character that cannot be converted. A whole character
        // refused is refused wherever it occurs again.
        const std::size_t refusedLength = sequenceLength(static_cast<unsigned char>(*in));
        if (error == EILSEQ && refusedLength <= inLeft) refused_.Add({in, refusedLength});
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        skipCharacter(std::min(refusedLength, inLeft));
    }
    output.resize(written);
}

}  // namespace kavrin
