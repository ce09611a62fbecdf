#include "common/text/PageLines.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace kavrin {

namespace {

// Whether any of the eight bytes of word is LF or CR: the classic test for a zero byte, on
// the word XORed with each of the two.
bool HasLineEndByte(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const std::uint64_t lf = word ^ (kOnes * '\n');
    const std::uint64_t cr = word ^ (kOnes * '\r');
    return ((((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighBits) != 0;
}

// Where the line that starts at start ends: at its line end, or at the end of the page. Every
// byte of every page passes here: it skips eight bytes at a time to the word that holds the
// line end, then finds it byte by byte.
std::size_t LineEndAt(std::string_view bytes, std::size_t start) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = start;
    for (std::uint64_t word = 0; at + sizeof word <= size; at += sizeof word) {
        std::memcpy(&word, data + at, sizeof word);
        if (HasLineEndByte(word)) break;
    }
    while (at < size && data[at] != '\n' && data[at] != '\r')
        ++at;
    return at;
}

// Where the next line starts after a line end at end (CR LF counts as one line end).
std::size_t NextLineStart(std::string_view bytes, std::size_t end) {
    if (end >= bytes.size()) return bytes.size();
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return end + 2;
    return end + 1;
}

}  // namespace

PageLines::const_iterator::const_iterator(std::string_view bytes, std::size_t start)
    : bytes_(bytes), start_(start), end_(LineEndAt(bytes, start)) {}

PageLines::const_iterator& PageLines::const_iterator::operator++() {
    start_ = NextLineStart(bytes_, end_);
    end_ = LineEndAt(bytes_, start_);
    return *this;
}

PageLines::PageLines(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() > kMaxPageBytes) {
        std::string().swap(bytes_);
        return;
    }
    // Counted first so the index is allocated once, at its final size.
    for (std::size_t start = 0; start < bytes_.size(); start = StartAfter(start))
        ++count_;
    samples_.reserve((count_ + kSampleEvery - 1) / kSampleEvery);
    std::size_t line = 0;
    for (std::size_t start = 0; start < bytes_.size(); start = StartAfter(start), ++line) {
        if (line % kSampleEvery == 0) samples_.push_back(static_cast<std::uint32_t>(start));
    }
}

std::size_t PageLines::StartAfter(std::size_t start) const {
    return NextLineStart(bytes_, LineEndAt(bytes_, start));
}

std::string_view PageLines::operator[](std::size_t i) const {
    // From the line last asked for, which knows its end, when it lies between line i and the
    // kept start before it; otherwise from that kept start.
    const std::size_t sampled = i - i % kSampleEvery;
    if (cursorLine_ > i || cursorLine_ < sampled || cursorEnd_ == kUnknown) {
        cursorLine_ = sampled;
        cursorStart_ = samples_[i / kSampleEvery];
        cursorEnd_ = LineEndAt(bytes_, cursorStart_);
    }
    for (; cursorLine_ < i; ++cursorLine_) {
        cursorStart_ = NextLineStart(bytes_, cursorEnd_);
        cursorEnd_ = LineEndAt(bytes_, cursorStart_);
    }
    return std::string_view(bytes_).substr(cursorStart_, cursorEnd_ - cursorStart_);
}

PageLines::const_iterator PageLines::begin() const {
    return const_iterator(bytes_, 0);
}

PageLines::const_iterator PageLines::end() const {
    return const_iterator(bytes_, bytes_.size());
}

std::size_t PageLines::FootprintBytes() const {
    return bytes_.capacity() + samples_.capacity() * sizeof(std::uint32_t);
}

PageLines SplitPageLines(std::string bytes) {
    return PageLines(std::move(bytes));
}

PageLines LoadPageLines(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxPageBytes) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return PageLines(std::move(bytes));
}

}  // namespace kavrin
