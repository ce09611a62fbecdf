#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

// Pages larger than this have no lines: far above any page the fetcher keeps, and it keeps
// line offsets within 32 bits.
inline constexpr std::size_t kMaxPageBytes = std::size_t{64} << 20;

// A page's raw lines: a line ends at CR LF, a lone LF or a lone CR; a last line without a
// line end counts; a line end at the very end adds no empty line; NUL is an ordinary byte.
// The page bytes are held once; lines are views into them (without their line ends). The
// index keeps the start of every 16th line only, so a page of nothing but line ends costs
// a quarter byte per line; line i is found by walking on from the nearest kept start or
// from the line last asked for, which makes walking the lines in order cheap.
// Not shareable between threads (the last line asked for is remembered).
class PageLines {
public:
    class const_iterator;

    PageLines() = default;
    explicit PageLines(std::string bytes);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Line i (i < size()); valid as long as this object.
    std::string_view operator[](std::size_t i) const;

    const_iterator begin() const;
    const_iterator end() const;

    // Bytes held for the page and its index.
    std::size_t FootprintBytes() const;

private:
    static constexpr std::size_t kSampleEvery = 16;

    std::size_t StartAfter(std::size_t start) const;

    std::string bytes_;
    std::vector<std::uint32_t> samples_;  // start of line 0, 16, 32, ...
    std::size_t count_ = 0;
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    // The line last asked for: its number, start and end (the start of its line end).
    mutable std::size_t cursorLine_ = 0;
    mutable std::size_t cursorStart_ = 0;
    mutable std::size_t cursorEnd_ = kUnknown;
};

// Walks the lines in order without the index.
class PageLines::const_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(std::string_view bytes, std::size_t start);

    std::string_view operator*() const { return bytes_.substr(start_, end_ - start_); }
    const_iterator& operator++();
    const_iterator operator++(int) {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const const_iterator& other) const { return start_ == other.start_; }

private:
    std::string_view bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;  // where the line's line end (or the page) begins
};

// The raw lines of page bytes.
PageLines SplitPageLines(std::string bytes);

// The page file read back as raw lines; none when the file does not exist, is empty or is
// larger than kMaxPageBytes.
PageLines LoadPageLines(const std::filesystem::path& path);

}  // namespace kavrin
