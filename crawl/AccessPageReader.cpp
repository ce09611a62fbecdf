#include "crawl/AccessPageReader.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/text/HalfWidthDigits.h"
#include "common/text/LineTerms.h"
#include "common/text/ShiftJis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/LabelTable.h"

namespace kavrin {

namespace {

constexpr std::size_t kValueWindow = 9;

const std::array<LabelField, 7>& AccessLabels() {
    static const std::array<LabelField, 7> labels = {{
        {Utf8ToAnsi("所在地"), 16},
        {Utf8ToAnsi("アクセス"), 17},
        {Utf8ToAnsi("電話番号"), 18},
        {Utf8ToAnsi("FAX番号"), 19},
        {Utf8ToAnsi("問合せ受付時間"), 20},
        {Utf8ToAnsi("営業時間定休日"), 21},
        {Utf8ToAnsi("その他の情報"), 26},
    }};
    return labels;
}

bool EndsDefinition(std::string_view line) {
    return CharactersAre(line, 2, 4, "/dl") || CharactersAre(line, 2, 4, "/dd");
}

// Line i+j of a label's value window, or nothing where the window ends: the run is
// terminated, the line is the page's last, or it opens with a closing dl or dd tag.
std::optional<std::string_view> ValueLine(const CrawlRun& run, const PageLines& lines,
                                          std::size_t i, std::size_t j) {
    if (run.Terminated() || i + j + 1 >= lines.size()) return std::nullopt;
    const std::string_view line = lines[i + j];
    if (EndsDefinition(line)) return std::nullopt;
    return line;
}

// The number of the first link line of the window: the text before the first "/" of the
// line less the byte before it (the "<" of a closing link tag), freed of tags.
SjisText GatherTelephone(const CrawlRun& run, const PageLines& lines, std::size_t i) {
    for (std::size_t j = 1; j <= kValueWindow; ++j) {
        const std::optional<std::string_view> line = ValueLine(run, lines, i, j);
        if (!line) break;
        if (!CharactersAre(*line, 1, 3, "<a ")) continue;
        const SjisText link = ConvertedText(*line);
        const std::size_t slash = Pos("/", link.Bytes());
        if (slash == 0) break;
        return Trim(StripTags(SubString(link, 1, static_cast<std::ptrdiff_t>(slash) - 2)));
    }
    return {};
}

// The cleaned lines of the window joined by blanks, empty lines included.
SjisText GatherValue(const CrawlRun& run, const PageLines& lines, std::size_t i) {
    SjisText value;
    for (std::size_t j = 1; j <= kValueWindow; ++j) {
        const std::optional<std::string_view> line = ValueLine(run, lines, i, j);
        if (!line) break;
        if (!value.empty()) value += " ";
        value += CleanedText(*line);
    }
    return value;
}

// A fax number without what follows its first opening parenthesis, of either width.
SjisText FaxNumber(const SjisText& value) {
    SjisText fax = StringReplace(value, Sjis<"（">(), "(");
    if (const std::size_t parenthesis = Pos("(", fax.Bytes()); parenthesis != 0)
        fax = SubString(fax, 1, static_cast<std::ptrdiff_t>(parenthesis) - 1);
    return fax;
}

// A label line; returns true when the label ends the scan.
bool ReadLabel(CrawlRun& run, const PageLines& lines, std::size_t i) {
    std::string label = CleanedLine(lines[i]);
    if (label == Sjis<"無料TEL">()) label = Sjis<"電話番号">();
    const int field = AccessLabelToField(label);
    if (field < 0) return false;
    SjisText value =
        field == kFieldTelephone ? GatherTelephone(run, lines, i) : GatherValue(run, lines, i);
    if (field == kFieldAddress) value = ToHalfWidthDigits(value);
    if (field == kFieldFax) value = FaxNumber(value);
    run.VenueRecord[static_cast<std::size_t>(field)] = Trim(value);
    return field == kFieldOtherInformation;
}

}  // namespace

int AccessLabelToField(std::string_view label) {
    return LabelToField(AccessLabels(), label);
}

void ReadAccessPage(CrawlRun& run, const std::string& accessUrl) {
    const PageLines lines = run.FetchPage(accessUrl, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (CharactersAre(lines[i], 1, 3, "<dt") && ReadLabel(run, lines, i)) break;
        if (run.Terminated()) break;
    }
}

}  // namespace kavrin
