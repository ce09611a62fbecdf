#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/fetch/ScratchDir.h"

namespace kavrin::fuzz {

// The one scratch folder of a fuzzing process, removed when the process ends normally.
inline const ScratchDir& FuzzScratch() {
    static const ScratchDir scratch;
    return scratch;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kavrin::fuzz
