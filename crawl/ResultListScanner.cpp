#include "crawl/ResultListScanner.h"

#include "common/text/LineTerms.h"
#include "common/text/ShiftJis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/SplitText.h"
#include "common/text/StringOps.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/SearchQuery.h"
#include "crawl/VenuePageReader.h"

namespace kavrin {

namespace {

// The text after the first double quote of s, or nothing when s has none.
bool CutAfterFirstQuote(SjisText& s) {
    const std::size_t quote = Pos("\"", s.Bytes());
    if (quote == 0) return false;
    s = SubString(s, static_cast<std::ptrdiff_t>(quote) + 1, static_cast<std::ptrdiff_t>(s.size()));
    return true;
}

// The text before the first "?" of s, or nothing when s has none.
bool CutBeforeFirstQuestionMark(SjisText& s) {
    const std::size_t mark = Pos("?", s.Bytes());
    if (mark == 0) return false;
    s = SubString(s, 1, static_cast<std::ptrdiff_t>(mark) - 1);
    return true;
}

// The venue path of an ordinary entry's link line: its two first segments with a closing
// "/", or empty. Returns false when the entry is to be dropped without being counted.
bool VenuePathOfLink(std::string_view linkLine, SjisText& path) {
    SjisText link = ConvertedText(linkLine);
    if (!CutAfterFirstQuote(link) || !CutBeforeFirstQuestionMark(link)) return false;
    std::vector<SjisText> pieces;
    SplitText(link, "/", pieces);
    path.clear();
    if (pieces.size() >= 2) path = "/" + pieces[0] + "/" + pieces[1] + "/";
    return true;
}

bool IsOrdinaryEntry(const PageLines& lines, std::size_t i) {
    return i >= 2 && CharactersAre(lines[i], 2, 4, "h2 ");
}

bool IsCounterOnlyEntry(std::string_view line) {
    return CharactersAre(line, 1, 3, "<a ") && Contains(line, "<h2 ");
}

void HandleOrdinaryEntry(CrawlRun& run, const PageLines& lines, std::size_t i) {
    SjisText path;
    if (!VenuePathOfLink(lines[i - 1], path)) return;
    if (!path.empty()) ReadVenuePage(run, path);
    ++run.counters.DoneCount;
    run.ShowStatusText();
}

void HandleCounterOnlyEntry(CrawlRun& run, std::string_view line) {
    ClearVenueFields(run.VenueRecord);
    run.VenueRecord[kFieldFeature] = SjisText(Sjis<"カヴリン相談カウンターでのみ紹介">());
    run.VenueRecord[kFieldName] = CleanedText(line);
    SjisText link = ConvertedText(line);
    if (CutAfterFirstQuote(link) && CutBeforeFirstQuestionMark(link)) {
        const SjisText code = VenueCode(link);
        run.VenueRecord[kFieldCode] = code;
        run.VenueRecord[kFieldPageUrl] = run.SiteRoot + "/wedding/" + code;
    }
    run.WriteListedRow();
    ++run.counters.DoneCount;
    run.ShowStatusText();
}

// Whether the scan would count an entry of the list, had it a count to go by.
bool HasVenueEntries(const PageLines& lines) {
    SjisText path;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsOrdinaryEntry(lines, i) ? VenuePathOfLink(lines[i - 1], path)
                                      : IsCounterOnlyEntry(lines[i])) {
            return true;
        }
    }
    return false;
}

// A list that could not be fetched, or whose count the scanner cannot read although it lists
// venues, would otherwise pass for a prefecture without venues.
void RecordUnreadList(CrawlRun& run, const PageLines& lines) {
    if (run.Terminated()) return;
    if (run.LastFetchFailed()) {
        run.RecordIncompleteArea(IncompleteArea::Reason::ListNotFetched);
    } else if (run.counters.TotalCount < 0 ||
               (run.counters.TotalCount == 0 && HasVenueEntries(lines))) {
        run.RecordIncompleteArea(IncompleteArea::Reason::CountUnreadable);
    }
}

}  // namespace

std::int32_t ReadAnnouncedCount(CrawlRun& run, const PageLines& lines) {
    for (const std::string_view line : lines) {
        if (CharactersAre(line, 1, 3, "<sp") && Contains(line, "-indicate__number")) {
            const std::string cleaned = CleanedLine(line);
            if (Pos(Sjis<"件中">(), cleaned) != 0) {
                const std::string count =
                    Trim(StringReplace(StringReplace(cleaned, Sjis<"件中">(), ""), ",", ""));
                return StrToIntDef(count, -1);
            }
        }
        if (run.Terminated()) break;
    }
    return 0;
}

void CrawlArea(CrawlRun& run) {
    CrawlCounters& counters = run.counters;
    counters.TotalCount = 0;
    counters.DoneCount = 0;
    const std::string url = run.SiteRoot + "/wedding/clientList/?" +
                            BuildSearchQuery(counters.CurrentArea, run.settings.categoryTicked);
    const PageLines lines = run.FetchPage(url, false);

    counters.TotalCount = ReadAnnouncedCount(run, lines);
    if (counters.TotalCount < 1 || run.Terminated()) {
        RecordUnreadList(run, lines);
        run.ShowStatusText();
        return;
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsOrdinaryEntry(lines, i)) {
            HandleOrdinaryEntry(run, lines, i);
        } else if (IsCounterOnlyEntry(lines[i])) {
            HandleCounterOnlyEntry(run, lines[i]);
        }
        if (counters.DoneCount >= counters.TotalCount) break;
        if (run.Terminated()) break;
    }
    // A site that pages its results lists fewer venues than it announces.
    if (counters.DoneCount < counters.TotalCount && !run.Terminated()) {
        run.RecordIncompleteArea(IncompleteArea::Reason::Shortfall);
    }
}

}  // namespace kavrin
