/*
 * Normalises UTF-8 to NFKC with libunistring's u8_normalize.
 */
#include "common/text/Nfkc.h"

#include <uninorm.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kavrin {

std::string NormalizeNfkc(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::size_t length = 0;
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    // With no result buffer given, u8_normalize allocates one with malloc; the unique_ptr frees
    // it.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> normalized(
        u8_normalize(UNINORM_NFKC, bytes, utf8.size(), nullptr, &length), &std::free);
    // On failure the input is returned as it is.
    if (!normalized) return std::string(utf8);
    return std::string(reinterpret_cast<const char*>(normalized.get()), length);
}

}  // namespace kavrin
