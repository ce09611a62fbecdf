#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kavrin {

// Byte sequences a conversion refused, remembered so that a text repeating them is skipped
// without asking the converter again. A fixed table, one sequence per slot by its hash: a
// sequence pushed out by another is merely asked about again.
class RefusedSequences {
public:
    bool Contains(std::string_view sequence) const {
        const std::uint64_t key = Key(sequence);
        return key != 0 && keys_[Slot(key)] == key;
    }

    void Add(std::string_view sequence) {
        const std::uint64_t key = Key(sequence);
        if (key != 0) keys_[Slot(key)] = key;
    }

private:
    static constexpr std::size_t kSlots = 4096;

    // The length in the top byte and the bytes below it; 0 (no slot) when empty or too long.
    static std::uint64_t Key(std::string_view sequence) {
        if (sequence.empty() || sequence.size() > 7) return 0;
        std::uint64_t key = 0;
        for (const char c : sequence)
            key = (key << 8) | static_cast<unsigned char>(c);
        return key | (std::uint64_t{sequence.size()} << 56);
    }

    static std::size_t Slot(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 52) % kSlots;
    }

    std::array<std::uint64_t, kSlots> keys_{};
};

}  // namespace kavrin
