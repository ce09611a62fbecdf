#include "common/text/Iconv.h"

#include <cerrno>
#include <stdexcept>

namespace kavrin {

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
    while (inLeft > 0) {
        // Both our conversions need at most twice the input per character; grow as needed.
        const std::size_t used = output.size();
        output.resize(used + inLeft * 2 + 4);
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
        output.resize(output.size() - outLeft);
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: one character that cannot be converted.
        output.push_back('?');
        const std::size_t skip = std::min(sequenceLength(static_cast<unsigned char>(*in)), inLeft);
        in += skip;
        inLeft -= skip;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace kavrin
