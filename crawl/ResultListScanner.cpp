#include "crawl/ResultListScanner.h"

#include <optional>
#include <vector>

#include "common/text/LineTerms.h"
#include "common/text/ShiftJis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/SplitText.h"
#include "common/text/StringOps.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/SearchQuery.h"
#include "crawl/VenuePageReader.h"
#include "crawl/record/RecordedRun.h"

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

// The code a counter-only entry's link line gives, or "" when it gives none.
SjisText CounterEntryCode(std::string_view line, bool& hasCode) {
    SjisText link = ConvertedText(line);
    hasCode = CutAfterFirstQuote(link) && CutBeforeFirstQuestionMark(link);
    return hasCode ? VenueCode(link) : SjisText();
}

void WriteCounterOnlyRow(CrawlRun& run, std::string_view line) {
    ClearVenueFields(run.VenueRecord);
    run.VenueRecord[kFieldFeature] = SjisText(Sjis<"カヴリン相談カウンターでのみ紹介">());
    run.VenueRecord[kFieldName] = CleanedText(line);
    bool hasCode = false;
    const SjisText code = CounterEntryCode(line, hasCode);
    if (hasCode) {
        run.VenueRecord[kFieldCode] = code;
        run.VenueRecord[kFieldPageUrl] = run.SiteRoot + "/wedding/" + code;
    }
    run.WriteListedRow();
}

// An entry the scan counts, with the line it stands on.
struct ScannedEntry {
    ListEntry entry;
    std::size_t line = 0;
};

// The entries the scan handles, in list order, up to the announced count.
std::vector<ScannedEntry> ScanEntries(CrawlRun& run, const PageLines& lines) {
    std::vector<ScannedEntry> entries;
    const auto announced = static_cast<std::size_t>(run.counters.TotalCount);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsOrdinaryEntry(lines, i)) {
            SjisText path;
            if (VenuePathOfLink(lines[i - 1], path))
                entries.push_back({{VenueCode(path).Bytes(), RowKind::Venue, path}, i});
        } else if (IsCounterOnlyEntry(lines[i])) {
            bool hasCode = false;
            entries.push_back(
                {{CounterEntryCode(lines[i], hasCode).Bytes(), RowKind::Listed, {}}, i});
        }
        if (entries.size() >= announced) break;
        if (run.Terminated()) break;
    }
    return entries;
}

// The row the run being continued read for an entry, unless its pages failed then.
std::optional<VenueRow> RecordedRowFor(const RecordedRun* run, const RecordedArea* earlier,
                                       const ListEntry& entry, int occurrence) {
    if (run == nullptr || earlier == nullptr) return std::nullopt;
    const auto row = earlier->rows.find(RowKey(entry.code, occurrence));
    if (row == earlier->rows.end() || row->second.pagesFailed) return std::nullopt;
    // A row whose line no longer reads is read from the site again.
    return run->RowOf(row->second);
}

// Handles the entries in order: each venue's row taken from the run being continued when it
// read it, else read from the site (a counter-only entry from its list line, when given).
void HandleEntries(CrawlRun& run, const std::vector<ListEntry>& entries,
                   const std::vector<std::size_t>& entryLines, const PageLines& lines) {
    const RecordedArea* earlier =
        run.Earlier() ? run.Earlier()->FindArea(run.counters.CurrentArea) : nullptr;
    OccurrenceCounter occurrences;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (run.Terminated()) break;
        const ListEntry& entry = entries[k];
        const int occurrence = occurrences.Next(entry.code);
        run.BeginEntry(entry, occurrence);
        if (auto recorded = RecordedRowFor(run.Earlier(), earlier, entry, occurrence)) {
            run.WriteRecordedRow(*recorded);
        } else if (entry.kind == RowKind::Venue) {
            if (!entry.path.empty()) ReadVenuePage(run, entry.path);
        } else if (k < entryLines.size()) {
            WriteCounterOnlyRow(run, lines[entryLines[k]]);
        }
        ++run.counters.DoneCount;
        run.ShowStatusText();
    }
}

// Whether the run being continued read the prefecture's list in full and kept a row for each
// entry that has no page of its own: its list need not be fetched again.
bool ListedInFull(const RecordedArea* earlier) {
    if (earlier == nullptr || !earlier->ListReadInFull() || !earlier->list) return false;
    OccurrenceCounter occurrences;
    for (const ListEntry& entry : earlier->list->entries) {
        const int occurrence = occurrences.Next(entry.code);
        if (entry.kind == RowKind::Listed &&
            !earlier->rows.contains(RowKey(entry.code, occurrence)))
            return false;
    }
    return true;
}

// A prefecture the run being continued listed in full: its rows from the record, the venues
// whose pages failed then read again.
void ContinueListedArea(CrawlRun& run, const ListOutcome& list) {
    run.counters.TotalCount = list.announced;
    run.ShowStatusText();
    HandleEntries(run, list.entries, {}, {});
    if (!run.Terminated()) run.RecordAreaDone();
}

// A list that cannot be read now keeps the rows the run being continued read from it.
void KeepRecordedRows(CrawlRun& run) {
    if (run.Earlier() == nullptr) return;
    const RecordedArea* earlier = run.Earlier()->FindArea(run.counters.CurrentArea);
    if (earlier == nullptr || !earlier->list) return;
    OccurrenceCounter occurrences;
    for (const ListEntry& entry : earlier->list->entries) {
        const int occurrence = occurrences.Next(entry.code);
        if (auto row = RecordedRowFor(run.Earlier(), earlier, entry, occurrence))
            run.WriteRecordedRow(*row);
    }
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
// venues, would otherwise pass for a prefecture without venues. What came of it; Read for a
// list without venues.
ListResult RecordUnreadList(CrawlRun& run, const PageLines& lines) {
    if (run.LastFetchFailed()) {
        run.RecordIncompleteArea(IncompleteArea::Reason::ListNotFetched);
        return ListResult::NotFetched;
    }
    if (run.counters.TotalCount < 0 || (run.counters.TotalCount == 0 && HasVenueEntries(lines))) {
        run.RecordIncompleteArea(IncompleteArea::Reason::CountUnreadable);
        return ListResult::CountUnreadable;
    }
    return ListResult::Read;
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
    const RecordedArea* earlier =
        run.Earlier() ? run.Earlier()->FindArea(counters.CurrentArea) : nullptr;
    if (ListedInFull(earlier)) return ContinueListedArea(run, *earlier->list);

    const std::string url = run.SiteRoot + "/wedding/clientList/?" +
                            BuildSearchQuery(counters.CurrentArea, run.settings.categoryTicked);
    const PageLines lines = run.FetchPage(url, false);

    counters.TotalCount = ReadAnnouncedCount(run, lines);
    if (counters.TotalCount < 1 || run.Terminated()) {
        if (!run.Terminated()) {
            const ListResult result = RecordUnreadList(run, lines);
            if (result != ListResult::Read) KeepRecordedRows(run);
            run.RecordList({counters.CurrentArea, result, counters.TotalCount, {}});
            run.RecordAreaDone();
        }
        run.ShowStatusText();
        return;
    }

    const std::vector<ScannedEntry> scanned = ScanEntries(run, lines);
    if (run.Terminated()) return;
    ListOutcome list{counters.CurrentArea, ListResult::Read, counters.TotalCount, {}};
    std::vector<std::size_t> entryLines;
    for (const ScannedEntry& entry : scanned) {
        list.entries.push_back(entry.entry);
        entryLines.push_back(entry.line);
    }
    // A site that pages its results lists fewer venues than it announces.
    if (list.entries.size() < static_cast<std::size_t>(counters.TotalCount))
        list.result = ListResult::Shortfall;
    run.RecordList(list);

    HandleEntries(run, list.entries, entryLines, lines);
    if (run.Terminated()) return;
    if (list.result == ListResult::Shortfall)
        run.RecordIncompleteArea(IncompleteArea::Reason::Shortfall);
    run.RecordAreaDone();
}

}  // namespace kavrin
