#include "common/text/PageLines.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace kavrin {

namespace {

// Where the line that starts at start ends: at its line end, or at the end of the page. Every
// byte of every page passes here: the test is written out so that it compiles to a tight loop.
std::size_t LineEndAt(std::string_view bytes, std::size_t start) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = start;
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
    std::size_t line = i - i % kSampleEvery;
    std::size_t start = samples_[i / kSampleEvery];
    if (cursorLine_ <= i && cursorLine_ > line) {
        line = cursorLine_;
        start = cursorStart_;
    }
    for (; line < i; ++line)
        start = StartAfter(start);
    cursorLine_ = i;
    cursorStart_ = start;
    return std::string_view(bytes_).substr(start, LineEndAt(bytes_, start) - start);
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
