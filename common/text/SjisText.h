#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

// Shift_JIS text that still knows what the site wrote where code page 932 could not say it.
// The bytes are exactly those the crawl rules work on: a character the code page cannot hold
// is one "?", and a few characters share a code with another (the wave dash with the
// full-width tilde, U+00A5 with the backslash byte). For each such place the text keeps the
// character the site wrote. The routines below cut and join the bytes exactly as their
// plain forms do, and carry a kept character along while its bytes stay whole; ToUtf8 then
// gives the text back as the site wrote it.
class SjisText {
public:
    // The character the site wrote where bytes [offset, offset + length) stand.
    struct Original {
        std::size_t offset;
        std::size_t length;
        char32_t character;
        bool operator==(const Original&) const = default;
    };

    SjisText() = default;
    // Text that stands for itself: literals, addresses, text made here.
    explicit SjisText(std::string bytes) : bytes_(std::move(bytes)) {}
    // originals: in offset order, not overlapping, each within bytes.
    SjisText(std::string bytes, std::vector<Original> originals);

    const std::string& Bytes() const { return bytes_; }
    std::span<const Original> Originals() const { return originals_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    void clear();

    // Appends bytes [begin, end) of source, with the originals whose bytes lie wholly inside.
    void AppendSlice(const SjisText& source, std::size_t begin, std::size_t end);
    // Appends bytes that stand for themselves.
    void AppendBytes(std::string_view bytes) { bytes_.append(bytes); }
    SjisText& operator+=(const SjisText& other);
    SjisText& operator+=(std::string_view bytes);

    bool operator==(const SjisText&) const = default;

private:
    std::string bytes_;
    std::vector<Original> originals_;
};

SjisText operator+(SjisText a, const SjisText& b);
SjisText operator+(SjisText a, std::string_view b);
SjisText operator+(std::string_view a, const SjisText& b);

// The text as UTF-8: the characters the site wrote where the text kept them, the rest read as
// Shift_JIS (AnsiToUtf8).
std::string ToUtf8(const SjisText& text);

// The routines of StringOps.h, StripTags.h, HalfWidthDigits.h and SplitText.h on tracked text,
// walking the bytes as they do (TextEdits.h).
SjisText Trim(const SjisText& s);
SjisText SubString(const SjisText& s, std::ptrdiff_t p, std::ptrdiff_t n);
SjisText StripTags(const SjisText& s);
SjisText StringReplace(const SjisText& s, std::string_view oldPattern, std::string_view newPattern);
SjisText ToHalfWidthDigits(const SjisText& s);
void SplitText(const SjisText& text, std::string_view delimiter, std::vector<SjisText>& pieces);

}  // namespace kavrin
