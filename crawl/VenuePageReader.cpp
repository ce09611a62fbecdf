#include "crawl/VenuePageReader.h"

#include <array>
#include <vector>

#include "common/text/LineTerms.h"
#include "common/text/ShiftJis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/AccessPageReader.h"
#include "crawl/LabelTable.h"

namespace kavrin {

namespace {

constexpr std::size_t kValueWindow = 9;  // lines read at most for one labelled value

const std::array<LabelField, 17>& VenueLabels() {
    static const std::array<LabelField, 17> labels = {{
        {Utf8ToAnsi("挙式スタイル"), 5},
        {Utf8ToAnsi("料理料金"), 6},
        {Utf8ToAnsi("飲物料金"), 7},
        {Utf8ToAnsi("収容人数"), 8},
        {Utf8ToAnsi("持込料金"), 9},
        {Utf8ToAnsi("設備"), 10},
        {Utf8ToAnsi("宿泊施設"), 11},
        {Utf8ToAnsi("二次会"), 12},
        {Utf8ToAnsi("送迎"), 13},
        {Utf8ToAnsi("支払方法"), 14},
        {Utf8ToAnsi("その他"), 15},
        {Utf8ToAnsi("所在地"), 16},
        {Utf8ToAnsi("交通"), 17},
        {Utf8ToAnsi("利用可能時間"), 22},
        {Utf8ToAnsi("担当"), 23},
        {Utf8ToAnsi("予約"), 24},
        {Utf8ToAnsi("駐車場"), 25},
    }};
    return labels;
}

// Name heading: the name, and the area／style line two lines below.
void ReadNameHeading(CrawlRun& run, const PageLines& lines, std::size_t i) {
    if (!Contains(lines[i], "__clientName") || lines.size() <= i + 2) return;
    run.VenueRecord[kFieldName] = Trim(StringReplace(CleanedLine(lines[i]), "&#39;", "'"));
    const std::string areaLine = CleanedLine(lines[i + 2]);
    const std::size_t solidus = Pos(Sjis<"／">(), areaLine);
    if (solidus == 0) return;
    run.VenueRecord[kFieldArea] =
        Trim(SubString(areaLine, 1, static_cast<std::ptrdiff_t>(solidus) - 1));
    run.VenueRecord[kFieldStyle] = Trim(areaLine.substr(solidus + Sjis<"／">().size() - 1));
}

// Access link: SiteRoot and the first double-quoted value of the link tag, without its query.
void ReadAccessLink(CrawlRun& run, std::string_view line, std::string& accessUrl) {
    if (!Contains(line, "_accessTel") || !accessUrl.empty()) return;
    std::string s = ConvertedLine(line);
    const std::size_t openingQuote = Pos("\"", s);
    if (openingQuote == 0) return;
    s.erase(0, openingQuote);
    const std::size_t closingQuote = Pos("\"", s);
    if (closingQuote == 0) return;
    s.resize(closingQuote - 1);
    if (const std::size_t mark = Pos("?", s); mark != 0) s.resize(mark - 1);
    accessUrl = run.SiteRoot + s;
}

// The lines after a label line up to a closing dd tag or the next label, joined by blanks.
std::string GatherValue(CrawlRun& run, const PageLines& lines, std::size_t i) {
    std::string value;
    for (std::size_t j = 1; j <= kValueWindow; ++j) {
        if (run.Terminated()) break;
        if (i + j + 1 >= lines.size()) break;  // the page's last line is never a value line
        const std::string_view line = lines[i + j];
        if (CharactersAre(line, 2, 4, "/dd") || CharactersAre(line, 1, 3, "<dt")) break;
        if (!value.empty()) value += ' ';
        value += StringReplace(CleanedLine(line), "&nbsp;", " ");
    }
    return value;
}

// A label line; returns true when the label ends the scan.
bool ReadLabel(CrawlRun& run, const PageLines& lines, std::size_t i) {
    const std::string label = StripTags(ConvertedLine(lines[i]));
    const int field = VenueLabelToField(label);
    if (field < 0) return false;
    run.VenueRecord[static_cast<std::size_t>(field)] = Trim(GatherValue(run, lines, i));
    return field == kFieldParking;
}

}  // namespace

std::string VenueCode(std::string_view link) {
    return Trim(StringReplace(StringReplace(link, "wedding", ""), "/", ""));
}

int VenueLabelToField(std::string_view label) {
    return LabelToField(VenueLabels(), label);
}

void ReadVenuePage(CrawlRun& run, const std::string& venuePath) {
    ClearVenueFields(run.VenueRecord);
    std::string accessUrl;
    const std::string pageUrl = run.SiteRoot + venuePath;
    const PageLines lines = run.FetchPage(pageUrl, true);
    run.VenueRecord[kFieldPageUrl] = pageUrl;
    run.VenueRecord[kFieldCode] = VenueCode(venuePath);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (CharactersAre(line, 2, 4, "h1 ")) {
            ReadNameHeading(run, lines, i);
        } else if (CharactersAre(line, 1, 3, "<p ")) {
            if (Contains(line, "-section__text"))
                run.VenueRecord[kFieldFeature] = CleanedLine(line);
        } else if (CharactersAre(line, 1, 3, "<a ")) {
            ReadAccessLink(run, line, accessUrl);
        } else if (CharactersAre(line, 1, 3, "<dt")) {
            if (ReadLabel(run, lines, i)) break;
        }
        if (run.Terminated()) break;
    }

    if (!run.Terminated() && !accessUrl.empty()) ReadAccessPage(run, accessUrl);
    // A stop while the venue was being read leaves its fields half gathered; such a row would
    // pass for a venue whose pages lack those fields, so the venue is not written at all.
    if (run.Terminated()) return;
    run.WriteVenueRow();
}

}  // namespace kavrin
