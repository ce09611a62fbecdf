#include "crawl/CsvRow.h"

#include <vector>

#include "common/text/ShiftJis.h"
#include "common/text/StringOps.h"
#include "common/text/TextEdits.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

constexpr std::string_view kYenEntity = "&yen;";
constexpr std::string_view kShiftJisYen = "\x5C";
constexpr std::string_view kUtf8Yen = "\xC2\xA5";

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The pieces of text a replacement of "&yen;" would keep: the text between the occurrences
// StringReplace replaces (any letter case, on a character boundary, left to right without
// overlap). The edit walk hands over exactly one kept range between two replacements.
class YenEntityGaps {
public:
    explicit YenEntityGaps(const SjisText& source) : source_(source) {}
    void Keep(std::size_t begin, std::size_t end) {
        pieces_.emplace_back().AppendSlice(source_, begin, end);
    }
    void Insert(std::string_view) {}
    std::vector<SjisText> Take() { return std::move(pieces_); }

private:
    const SjisText& source_;
    std::vector<SjisText> pieces_;
};

// The pieces joined by the yen sign as Shift_JIS holds it.
std::string JoinBytes(const std::vector<SjisText>& pieces) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += kShiftJisYen;
        joined += pieces[i].Bytes();
    }
    return joined;
}

// The pieces in UTF-8, joined by the yen sign, a character of its own there.
std::string JoinUtf8(const std::vector<SjisText>& pieces) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += kUtf8Yen;
        joined += ToUtf8(pieces[i]);
    }
    return joined;
}

// A field cleaned up as its row is, in pieces between the yen signs the clean-up puts in, and
// without a lone lead byte at its end (it would swallow the closing quote in any reader that
// pairs bytes).
std::vector<SjisText> FinishedPieces(const SjisText& field, RowKind kind) {
    std::vector<SjisText> pieces;
    if (kind == RowKind::Venue) {
        const SjisText withoutDashes = StringReplace(field, "---", "");
        YenEntityGaps gaps(withoutDashes);
        EditStringReplace(withoutDashes.Bytes(), kYenEntity, kShiftJisYen, gaps);
        pieces = gaps.Take();
    } else {
        pieces.push_back(field);
    }
    SjisText& last = pieces.back();
    if (EndsInLoneLeadByte(JoinBytes(pieces)))
        last = SubString(last, 1, static_cast<std::ptrdiff_t>(last.size()) - 1);
    return pieces;
}

}  // namespace

void AppendQuotedField(std::string& row, std::string_view field) {
    if (!row.empty()) row += ',';
    row += '"';
    // A quote is a single byte that never occurs inside a Shift_JIS or UTF-8 character.
    for (const char c : field) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

bool EndsInLoneLeadByte(std::string_view s) {
    std::size_t i = 0;
    while (i + 1 < s.size())
        i += IsLeadByte(s[i]) ? 2 : 1;
    return i + 1 == s.size() && IsLeadByte(s[i]);
}

bool LooksLikeFormula(std::string_view s) {
    if (s.empty()) return false;
    if (s[0] == '=' || s[0] == '@') return true;
    return (s[0] == '+' || s[0] == '-') && s.size() > 1 && !IsAsciiDigit(s[1]);
}

std::string FinishCsvField(const SjisText& field, RowKind kind, CsvEncoding encoding) {
    const std::vector<SjisText> pieces = FinishedPieces(field, kind);
    const std::string sjis = JoinBytes(pieces);
    // The guard looks at the field as the Shift_JIS file would hold it.
    const std::string prefix = LooksLikeFormula(sjis) ? "'" : "";
    if (encoding == CsvEncoding::ShiftJis) return prefix + sjis;
    return prefix + JoinUtf8(pieces);
}

std::string FinishedFieldUtf8(const SjisText& field, RowKind kind) {
    return JoinUtf8(FinishedPieces(field, kind));
}

std::string FormatCsvRow(const VenueFields& fields, RowKind kind, CsvEncoding encoding) {
    std::string row;
    for (const SjisText& field : fields)
        AppendQuotedField(row, FinishCsvField(field, kind, encoding));
    return row;
}

}  // namespace kavrin
