/*
 * Makes the wire form of a URL: everything from the first "#" on is cut, and each byte
 * NeedsEncoding picks becomes "%" and two upper-case hex digits.
 */
#include "common/fetch/RequestUrl.h"

namespace kavrin {

namespace {

bool NeedsEncoding(unsigned char byte) {
    return byte < 0x21 || byte >= 0x7F;
}

}  // namespace

std::string EncodeRequestUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string_view sent = url.substr(0, url.find('#'));
    std::string encoded;
    encoded.reserve(sent.size());
    for (const char c : sent) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEncoding(byte)) {
            encoded += '%';
            // A byte 0x82 gives "%82": the high nibble 8, then the low nibble 2.
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

}  // namespace kavrin
