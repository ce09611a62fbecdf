/*
 * Converts venue values between the forms an output shows them in, and counts changes by kind.
 * ShownValues finishes a row's fields for one form. ShownIn carries a value already finished in
 * one form over to another: it strips the CSV formula guard, turns Shift_JIS into UTF-8 while
 * keeping byte 0x5C as the yen sign, then re-encodes and guards again for a CSV target.
 */
#include "crawl/changes/Change.h"

#include "common/text/ShiftJis.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

constexpr char kShiftJisYen = '\x5C';
constexpr std::string_view kUtf8Yen = "\xC2\xA5";

// Whether a CSV value starts with the quote mark that keeps it from being taken for a formula.
bool IsGuarded(std::string_view value) {
    return value.starts_with('\'') && LooksLikeFormula(value.substr(1));
}

// Shift_JIS text in UTF-8, its single byte 0x5C the yen sign it shows as.
std::string ShiftJisShownInUtf8(std::string_view sjis) {
    std::string utf8;
    std::size_t start = 0;
    // Stepping by whole characters keeps a 0x5C trail byte inside a two-byte Shift_JIS character
    // from being taken for the yen sign.
    for (std::size_t i = 0; i < sjis.size(); i += CharLengthAt(sjis, i)) {
        if (sjis[i] != kShiftJisYen) continue;
        // Each run before a 0x5C is converted on its own, the byte becomes U+00A5, and start then
        // moves past it.
        utf8 += AnsiToUtf8(sjis.substr(start, i - start));
        utf8 += kUtf8Yen;
        start = i + 1;
    }
    utf8 += AnsiToUtf8(sjis.substr(start));
    return utf8;
}

}  // namespace

ValueForm ValueFormOf(OutputFormat format, CsvEncoding encoding) {
    if (format == OutputFormat::Workbook) return ValueForm::Cell;
    return encoding == CsvEncoding::Utf8 ? ValueForm::Utf8Csv : ValueForm::ShiftJisCsv;
}

VenueValues ShownValues(const VenueFields& fields, RowKind kind, ValueForm form) {
    VenueValues values;
    for (std::size_t i = 0; i < kVenueFieldCount; ++i) {
        switch (form) {
            case ValueForm::ShiftJisCsv:
                values[i] = FinishCsvField(fields[i], kind, CsvEncoding::ShiftJis);
                break;
            case ValueForm::Utf8Csv:
                values[i] = FinishCsvField(fields[i], kind, CsvEncoding::Utf8);
                break;
            case ValueForm::Cell:
                values[i] = FinishedFieldUtf8(fields[i], kind);
                break;
        }
    }
    return values;
}

std::string ShownIn(std::string value, ValueForm from, ValueForm to) {
    if (from == to) return value;
    // Only the CSV forms carry the guard; a cell value starting with a quote keeps it, since there
    // that quote is text.
    const bool guarded = from != ValueForm::Cell;
    if (guarded && IsGuarded(value)) value.erase(0, 1);
    std::string utf8 =
        from == ValueForm::ShiftJisCsv ? ShiftJisShownInUtf8(value) : std::move(value);
    if (to == ValueForm::Cell) return utf8;
    std::string shown = to == ValueForm::Utf8Csv ? std::move(utf8) : Utf8ToAnsi(utf8);
    // The guard comes back only when the target text looks like a formula, so "'=1" carried from
    // one CSV encoding to the other comes out as "'=1" again.
    return LooksLikeFormula(shown) ? "'" + shown : shown;
}

ChangeCounts CountChanges(const std::vector<Change>& changes) {
    ChangeCounts counts;
    for (const Change& change : changes) {
        switch (change.kind) {
            case ChangeKind::Added:
                ++counts.added;
                break;
            case ChangeKind::Gone:
                ++counts.gone;
                break;
            case ChangeKind::Changed:
                ++counts.changed;
                break;
            case ChangeKind::Unconfirmed:
                ++counts.unconfirmed;
                break;
        }
    }
    return counts;
}

}  // namespace kavrin
