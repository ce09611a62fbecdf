#include "crawl/CsvRow.h"

#include <vector>

#include "common/text/ShiftJis.h"
#include "common/text/StringOps.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

constexpr std::string_view kYenEntity = "&yen;";
constexpr std::string_view kShiftJisYen = "\x5C";
constexpr std::string_view kUtf8Yen = "\xC2\xA5";

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsYenEntityAt(std::string_view s, std::size_t i) {
    if (s.size() - i < kYenEntity.size()) return false;
    for (std::size_t k = 0; k < kYenEntity.size(); ++k) {
        char c = s[i + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kYenEntity[k]) return false;
    }
    return true;
}

// The text between the occurrences of "&yen;" that StringReplace would replace: in any
// letter case, starting on a character boundary, left to right without overlap.
std::vector<std::string_view> SplitAtYenEntities(std::string_view s) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (IsYenEntityAt(s, i)) {
            pieces.push_back(s.substr(start, i - start));
            i += kYenEntity.size();
            start = i;
            continue;
        }
        i += CharLengthAt(s, i);
    }
    pieces.push_back(s.substr(start));
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    return joined;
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

std::string FinishCsvField(std::string_view field, RowKind kind, CsvEncoding encoding) {
    // The field in pieces between the yen signs the clean-up puts in, Shift_JIS throughout.
    std::vector<std::string> pieces;
    if (kind == RowKind::Venue) {
        const std::string withoutDashes = StringReplace(field, "---", "");
        for (const std::string_view piece : SplitAtYenEntities(withoutDashes))
            pieces.emplace_back(piece);
    } else {
        pieces.emplace_back(field);
    }
    // Both checks look at the field as the Shift_JIS file would hold it.
    if (EndsInLoneLeadByte(Join(pieces, kShiftJisYen))) pieces.back().pop_back();
    const std::string prefix = LooksLikeFormula(Join(pieces, kShiftJisYen)) ? "'" : "";

    if (encoding == CsvEncoding::ShiftJis) return prefix + Join(pieces, kShiftJisYen);
    // In UTF-8 the yen sign is a character of its own, not the backslash byte.
    for (std::string& piece : pieces)
        piece = AnsiToUtf8(piece);
    return prefix + Join(pieces, kUtf8Yen);
}

std::string FormatCsvRow(const VenueFields& fields, RowKind kind, CsvEncoding encoding) {
    std::string row;
    for (const std::string& field : fields)
        AppendQuotedField(row, FinishCsvField(field, kind, encoding));
    return row;
}

}  // namespace kavrin
