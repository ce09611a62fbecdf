/*
 * Implements tracked Shift_JIS text: bytes plus an offset-sorted list of originals. Edits from
 * TextEdits reach it through TrackedEdits, which copies kept ranges with AppendSlice and appends
 * inserted bytes untracked. AppendSlice is therefore the one place originals are carried over:
 * they are rebased to the new offset, and any original cut by a range boundary is dropped. ToUtf8
 * converts the stretches between originals with AnsiToUtf8 and writes each kept character in place
 * of its bytes.
 */
#include "common/text/SjisText.h"

#include <algorithm>
#include <cassert>

#include "common/text/StringOps.h"
#include "common/text/TextEdits.h"
#include "common/text/Utf8Encode.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

// An edit sink (TextEdits.h) that builds tracked text from a tracked source.
class TrackedEdits {
public:
    explicit TrackedEdits(const SjisText& source) : source_(source) {}
    void Keep(std::size_t begin, std::size_t end) { result_.AppendSlice(source_, begin, end); }
    void Insert(std::string_view bytes) { result_.AppendBytes(bytes); }
    SjisText Take() { return std::move(result_); }

private:
    const SjisText& source_;
    SjisText result_;
};

// The part of s that view, a view into s's bytes, covers.
SjisText Slice(const SjisText& s, std::string_view view) {
    if (view.empty()) return {};
    // view must point into s.Bytes(), as the views from TrimView and SubString do, so its distance
    // from the data start is its offset.
    const auto begin = static_cast<std::size_t>(view.data() - s.Bytes().data());
    SjisText slice;
    slice.AppendSlice(s, begin, begin + view.size());
    return slice;
}

}  // namespace

SjisText::SjisText(std::string bytes, std::vector<Original> originals)
    : bytes_(std::move(bytes)), originals_(std::move(originals)) {
    // These preconditions are checked only when NDEBUG is not defined.
    assert(std::ranges::is_sorted(originals_, {}, &Original::offset));
    assert(originals_.empty() ||
           originals_.back().offset + originals_.back().length <= bytes_.size());
}

void SjisText::clear() {
    bytes_.clear();
    originals_.clear();
}

void SjisText::AppendSlice(const SjisText& source, std::size_t begin, std::size_t end) {
    // Appending from itself would read bytes_ and originals_ while they grow and may reallocate,
    // so a copy serves as the source.
    if (&source == this) {
        const SjisText copy = source;
        AppendSlice(copy, begin, end);
        return;
    }
    const std::size_t shift = bytes_.size();
    bytes_.append(source.bytes_, begin, end - begin);
    // Originals starting before begin are skipped even if they reach into the slice.
    auto original = std::ranges::lower_bound(source.originals_, begin, {}, &Original::offset);
    for (; original != source.originals_.end() && original->offset < end; ++original) {
        // An original reaching past end is dropped; since originals are sorted and do not overlap,
        // no later one can fit, so the loop stops.
        if (original->offset + original->length > end) break;
        originals_.push_back(
            {original->offset - begin + shift, original->length, original->character});
    }
}

SjisText& SjisText::operator+=(const SjisText& other) {
    AppendSlice(other, 0, other.size());
    return *this;
}

SjisText& SjisText::operator+=(std::string_view bytes) {
    AppendBytes(bytes);
    return *this;
}

SjisText operator+(SjisText a, const SjisText& b) {
    a += b;
    return a;
}

SjisText operator+(SjisText a, std::string_view b) {
    a += b;
    return a;
}

SjisText operator+(std::string_view a, const SjisText& b) {
    // The string_view operand becomes untracked text.
    return SjisText(std::string(a)) + b;
}

std::string ToUtf8(const SjisText& text) {
    const std::string_view bytes = text.Bytes();
    if (text.Originals().empty()) return AnsiToUtf8(bytes);
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 0;
    for (const SjisText::Original& original : text.Originals()) {
        // Bytes "a?b" with one original at offset 1, length 1 give AnsiToUtf8("a"), that
        // character, then AnsiToUtf8("b").
        utf8 += AnsiToUtf8(bytes.substr(at, original.offset - at));
        AppendUtf8(utf8, original.character);
        at = original.offset + original.length;
    }
    utf8 += AnsiToUtf8(bytes.substr(at));
    return utf8;
}

SjisText Trim(const SjisText& s) {
    return Slice(s, TrimView(s.Bytes()));
}

SjisText SubString(const SjisText& s, std::ptrdiff_t p, std::ptrdiff_t n) {
    return Slice(s, SubString(std::string_view(s.Bytes()), p, n));
}

SjisText StripTags(const SjisText& s) {
    TrackedEdits edits(s);
    EditStripTags(s.Bytes(), edits);
    return edits.Take();
}

SjisText StringReplace(const SjisText& s, std::string_view oldPattern,
                       std::string_view newPattern) {
    TrackedEdits edits(s);
    EditStringReplace(s.Bytes(), oldPattern, newPattern, edits);
    return edits.Take();
}

SjisText ToHalfWidthDigits(const SjisText& s) {
    TrackedEdits edits(s);
    EditHalfWidthDigits(s.Bytes(), edits);
    return edits.Take();
}

void SplitText(const SjisText& text, std::string_view delimiter, std::vector<SjisText>& pieces) {
    ForEachSplitPiece(text.Bytes(), delimiter, [&](std::size_t begin, std::size_t end) {
        // Each piece is built in a new element at the back; earlier entries of pieces stay.
        pieces.emplace_back().AppendSlice(text, begin, end);
    });
}

}  // namespace kavrin
