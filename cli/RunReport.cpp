/*
 * Turns what a finished run left behind into the words and exit status the command line reports.
 * JudgeRun picks one exit status and error message by checking the summary's failures in a fixed
 * order. SummaryLine builds the one-line account of rows, failed pages, time taken, what became of
 * the output, resume counts, unread prefectures and the comparison. Smaller helpers render each
 * piece (page failures, incomplete prefectures, sizes, elapsed time, file kinds) as translated
 * text. The part-file, replace and site-root texts serve runs that never started or could not
 * settle their output.
 */
#include "cli/RunReport.h"

#include <algorithm>
#include <cstdio>

#include "cli/Messages.h"
#include "cli/RecordReport.h"
#include "cli/Translate.h"
#include "common/text/SystemErrorText.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

// An area number outside the prefecture table, a negative one included, shows as "?" instead of
// indexing past the table.
std::string AreaName(std::int32_t area) {
    if (area < 0 || static_cast<std::size_t>(area) >= kPrefectureNames.size()) return "?";
    return std::string(kPrefectureNames[static_cast<std::size_t>(area)]);
}

// Shortfall breaks out of the switch, so its read-of-announced message also serves any value the
// cases do not name.
std::string IncompleteReason(const IncompleteArea& area) {
    switch (area.reason) {
        case IncompleteArea::Reason::ListNotFetched:
            return _("result list not fetched");
        case IncompleteArea::Reason::CountUnreadable:
            return _("result list unreadable");
        case IncompleteArea::Reason::Shortfall:
            break;
    }
    // TRANSLATORS: {1} venues read of {2} announced by the result list.
    return Fill(_("{1} of {2} venues read"),
                {std::to_string(area.read), std::to_string(area.announced)});
}

// What became of the output, for the end of a message; empty when the rows replaced it.
std::string FateText(const RunSummary& summary) {
    // Replaced breaks to the empty return, which is what FateSuffix tests for when it adds
    // nothing.
    switch (summary.fate) {
        case OutputFate::Replaced:
            break;
        case OutputFate::EarlierKept:
            return Fill(_("the earlier {1} was kept as it was"), {summary.outputPath});
        case OutputFate::NoneWritten:
            return _("no file was written");
        case OutputFate::PartKept:
            return Fill(_("the rows are in {1}"), {summary.partPath});
    }
    return {};
}

// "; " and the fate, when there is one to tell.
std::string FateSuffix(const RunSummary& summary) {
    // With an empty fate the empty string itself is returned, so callers can append the result
    // without testing it first.
    const std::string fate = FateText(summary);
    return fate.empty() ? fate : Fill(_("; {1}"), {fate});
}

// "16 MiB", "512 KiB" or "1000 bytes".
std::string SizeText(std::int64_t bytes) {
    // A size is named in the largest unit that divides it exactly: 16777216 gives "16 MiB", 524288
    // gives "512 KiB", while 1000 and 1536 stay in bytes. Zero and negative sizes always come out
    // in bytes, because both unit tests require a positive value.
    constexpr std::int64_t kKiB = 1024;
    constexpr std::int64_t kMiB = 1024 * kKiB;
    if (bytes > 0 && bytes % kMiB == 0) return Fill(_("{1} MiB"), {std::to_string(bytes / kMiB)});
    if (bytes > 0 && bytes % kKiB == 0) return Fill(_("{1} KiB"), {std::to_string(bytes / kKiB)});
    return FillCount("{1} byte", "{1} bytes", bytes);
}

// Why pages failed, for "{1} pages: {2}".
std::string FailureText(const PageFailureCount& count) {
    // Kinds that carry no detail of their own (None, Other), and any value outside the enum, fall
    // through to the generic "transfer failed".
    const FetchFailure& failure = count.failure;
    using Kind = FetchFailure::Kind;
    switch (failure.kind) {
        case Kind::HttpStatus:
            return Fill(_("HTTP {1}"), {std::to_string(failure.httpStatus)});
        case Kind::TimedOut:
            return _("timed out");
        case Kind::TooLarge:
            return Fill(_("larger than {1}"), {SizeText(failure.sizeLimit)});
        case Kind::RedirectOffSite:
            // otherHosts marks a count that gathered redirects to more than one host; only the
            // host held in failure is named, the rest as "other hosts".
            if (count.otherHosts) {
                return Fill(_("redirected off the site to {1} and other hosts"), {failure.host});
            }
            return Fill(_("redirected off the site to {1}"), {failure.host});
        case Kind::RedirectRefused:
            return _("redirect refused");
        case Kind::NameLookup:
            return _("name look-up failed");
        case Kind::Connection:
            return _("connection failed");
        case Kind::ConnectionLost:
            return _("connection broken off");
        case Kind::SecureConnection:
            return _("secure connection failed");
        case Kind::ScratchDiskFull:
            return _("scratch disk full");
        case Kind::ScratchFile:
            return _("scratch file could not be written");
        case Kind::None:
        case Kind::Other:
            break;
    }
    return _("transfer failed");
}

// Failures that lie with this computer, not with the site or the way to it.
bool IsLocal(const FetchFailure& failure) {
    // Only the two scratch kinds count as local; every other kind, None and Other included, is
    // treated as possibly the site's or the network's.
    return failure.kind == FetchFailure::Kind::ScratchDiskFull ||
           failure.kind == FetchFailure::Kind::ScratchFile;
}

// Whether the site or the connection may be to blame: not when every page that failed
// failed on this computer (a full scratch disk), which is then named instead.
bool MaySiteBeToBlame(const RunOutcome& outcome) {
    // An empty breakdown gives true, so an incomplete run with no per-kind failures (only unread
    // prefectures, say) still gets the hint to check the site address. A single non-local failure
    // among local ones is enough to give true.
    return outcome.pageFailures.empty() ||
           std::any_of(outcome.pageFailures.begin(), outcome.pageFailures.end(),
                       [](const auto& count) { return !IsLocal(count.failure); });
}

std::string IncompleteText(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    std::string text;
    // Example: two failed pages, both HTTP 503, plus one prefecture whose list was not fetched
    // give "2 pages could not be fetched from SiteRoot <site> (2 pages: HTTP 503); not read in
    // full: <prefecture> (result list not fetched)".
    if (outcome.failedPages > 0) {
        // The count is FillCount's third argument, so {1} is failedPages and {2} is the site root
        // from the extra list.
        text = FillCount("{1} page could not be fetched from SiteRoot {2}",
                         "{1} pages could not be fetched from SiteRoot {2}", outcome.failedPages,
                         {summary.siteRoot});
        if (!outcome.pageFailures.empty()) {
            text += Fill(_(" ({1})"), {PageFailuresText(outcome.pageFailures)});
        }
    }
    // The prefecture part is joined with "; " only when a page part came before it; otherwise it
    // stands alone. With neither part the result is empty.
    if (!outcome.incompleteAreas.empty()) {
        const auto areas =
            Fill(_("not read in full: {1}"), {IncompleteAreasText(outcome.incompleteAreas)});
        text = text.empty() ? areas : Fill(_("{1}; {2}"), {text, areas});
    }
    return text;
}

// Regular and Other have no wording of their own and, like any unnamed value, come out as "a
// special file".
std::string FileKindText(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return _("a folder");
        case FileKind::Fifo:
            return _("a FIFO");
        case FileKind::Device:
            return _("a device");
        case FileKind::Socket:
            return _("a socket");
        case FileKind::SymbolicLink:
            return _("a symbolic link");
        case FileKind::Regular:
        case FileKind::Other:
            break;
    }
    return _("a special file");
}

}  // namespace

// Entries keep the vector's order, and each one after the first is joined with a translated "; ",
// so an empty vector gives an empty string.
std::string PageFailuresText(const std::vector<PageFailureCount>& failures) {
    std::string text;
    for (const auto& count : failures) {
        // TRANSLATORS: {1} pages that failed in the way {2} says ("HTTP 503", "timed out").
        const auto entry =
            FillCount("{1} page: {2}", "{1} pages: {2}", count.pages, {FailureText(count)});
        text = text.empty() ? entry : Fill(_("{1}; {2}"), {text, entry});
    }
    return text;
}

// Prefectures are listed in vector order with a translated ", " between them. Each shows its name
// from AreaName and its reason from IncompleteReason.
std::string IncompleteAreasText(const std::vector<IncompleteArea>& areas) {
    std::string text;
    for (const auto& area : areas) {
        // TRANSLATORS: a prefecture and why it was not read in full.
        const auto entry = Fill(_("{1} ({2})"), {AreaName(area.area), IncompleteReason(area)});
        // TRANSLATORS: the separator between prefectures in a list.
        text = text.empty() ? entry : text + _(", ") + entry;
    }
    return text;
}

// Checks run from the gravest to the mildest and the first that holds decides, so their order is
// the contract. It runs: output never created, failed write of the output or the record, part file
// that could not replace the output, interruption, unexpected error, the three incomplete cases,
// and only then rows written or nothing found. With the nothing-found case any earlier, an
// unreachable site would pass for an empty search.
RunVerdict JudgeRun(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    // When the CSV was never created, nothing was fetched, so no fate suffix is added.
    if (!outcome.csvCreated) {
        return {kExitOutputFile, Fill(_("cannot create the output file {1}; nothing was fetched"),
                                      {summary.outputPath})};
    }
    if (outcome.csvWriteFailed) {
        return {kExitOutputFile,
                Fill(_("writing the output file {1} failed"), {summary.outputPath}) +
                    FateSuffix(summary)};
    }
    // A nonzero writeError is a system error number, worded by SystemErrorText.
    if (outcome.record.writeError != 0) {
        return {kExitOutputFile, Fill(_("writing the run record failed ({1}); the run was ended"),
                                      {SystemErrorText(outcome.record.writeError)}) +
                                     FateSuffix(summary)};
    }
    // Coming after the write checks, PartKept means the rows exist but sit in the part file;
    // FateSuffix then names partPath.
    if (summary.fate == OutputFate::PartKept) {
        return {kExitOutputFile,
                Fill(_("cannot replace {1} ({2})"), {summary.outputPath, summary.replaceError}) +
                    FateSuffix(summary)};
    }
    // An interruption that left rows names the output and its row count in place of the fate
    // suffix. With no rows, the fate suffix tells what became of the file.
    if (summary.interrupted) {
        if (!summary.rowsWritten) return {kExitInterrupted, _("interrupted") + FateSuffix(summary)};
        return {kExitInterrupted, FillCount("interrupted; {2} keeps the {1} row written so far",
                                            "interrupted; {2} keeps the {1} rows written so far",
                                            summary.rowCount, {summary.outputPath})};
    }
    if (!outcome.unexpectedError.empty()) {
        return {kExitInternalError, Fill(_("the crawl stopped on an unexpected failure: {1}"),
                                         {outcome.unexpectedError}) +
                                        FateSuffix(summary)};
    }
    // Incomplete with rows exits with kExitIncompleteWithRows, a status apart from the
    // kExitIncomplete below, and carries no fate suffix.
    if (outcome.Incomplete() && summary.rowsWritten) {
        return {kExitIncompleteWithRows, Fill(_("incomplete: {1}"), {IncompleteText(summary)})};
    }
    // When every failure was local (a full scratch disk, an unwritable scratch file), the hint
    // about --site-root and the connection is left out, because the fault lies with this computer.
    if (outcome.Incomplete() && !MaySiteBeToBlame(outcome)) {
        return {kExitIncomplete,
                Fill(_("incomplete, no row written: {1}"), {IncompleteText(summary)}) +
                    FateSuffix(summary)};
    }
    if (outcome.Incomplete()) {
        return {kExitIncomplete,
                Fill(_("incomplete, no row written: {1}: check --site-root (or SiteRoot in "
                       "kavrin.ini) and the connection"),
                     {IncompleteText(summary)}) +
                    FateSuffix(summary)};
    }
    // A successful run gets an empty error, which RunVerdict treats as the mark of success.
    if (summary.rowsWritten) return {kExitRowsWritten, {}};
    return {kExitNothingFound, std::string(kNothingFoundText)};
}

// Every message ends in "nothing was fetched", since each of these failures keeps a run from
// starting.
std::string PartFileFailureText(const PartFileFailure& failure) {
    using Reason = PartFileFailure::Reason;
    switch (failure.reason) {
        case Reason::InUse:
            return Fill(_("{1} is in use by another run of kavrin-crawl; nothing was fetched"),
                        {failure.path});
        case Reason::CannotLock:
            return Fill(_("cannot lock {1}: {2}; nothing was fetched"),
                        {failure.path, SystemErrorText(failure.error)});
        case Reason::LinkNotFollowed:
            // TRANSLATORS: {1} a symbolic link, {2} the folder it lies in (like /tmp).
            return Fill(_("{1} is a symbolic link of another user in {2}, a folder everyone may "
                          "write to: it was not followed; nothing was fetched"),
                        {failure.path, failure.folder});
        case Reason::TooManyLinks:
            return Fill(_("{1} leads through too many symbolic links; nothing was fetched"),
                        {failure.path});
        case Reason::NotRegular:
            // TRANSLATORS: {1} the output file's name, {2} what it is ("a folder", "a FIFO", ...).
            return Fill(_("{1} is {2}, not a regular file: it is not replaced; nothing was "
                          "fetched"),
                        {failure.path, FileKindText(failure.kind)});
        case Reason::PartNotRegular:
            // TRANSLATORS: {1} the part file's name, {2} what it is ("a folder", "a FIFO", ...).
            return Fill(_("{1} is {2}, not a part file left by a run: remove it or choose another "
                          "--output; nothing was fetched"),
                        {failure.path, FileKindText(failure.kind)});
        // CannotCreate, CannotReplace and any unnamed reason share the system-error message built
        // from failure.error.
        case Reason::CannotCreate:
        case Reason::CannotReplace:
            break;
    }
    return Fill(_("cannot create {1}: {2}; nothing was fetched"),
                {failure.path, SystemErrorText(failure.error)});
}

// Only NotRegular is described by the file kind; every other reason is given as the system error
// text of failure.error.
std::string ReplaceFailureText(const PartFileFailure& failure) {
    if (failure.reason == PartFileFailure::Reason::NotRegular) {
        // TRANSLATORS: {1} what stands at the output's name ("a folder", "a FIFO", ...).
        return Fill(_("it is now {1}, not a regular file"), {FileKindText(failure.kind)});
    }
    return SystemErrorText(failure.error);
}

std::string NoSiteRootText(const std::string& settingsPath) {
    return Fill(_("no site address is set: put SiteRoot=https://... in section [Config] of {1}, "
                  "or pass --site-root URL"),
                {settingsPath});
}

// Time is cut, not rounded, to tenths: 4.56 s is 45 tenths, shown as "4.5 s". From 600 tenths (one
// minute) on, whole seconds are split into minutes and two-digit seconds: 125.3 s is 1253 tenths,
// so 125 s, shown as "2 min 05 s".
std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
    using namespace std::chrono;
    const auto tenths = duration_cast<milliseconds>(elapsed).count() / 100;
    if (tenths < 600) {
        // TRANSLATORS: seconds with one decimal: {1} whole seconds, {2} tenths.
        return Fill(_("{1}.{2} s"), {std::to_string(tenths / 10), std::to_string(tenths % 10)});
    }
    const auto seconds = tenths / 10;
    // 24 chars hold any long long with its sign and the terminator, so snprintf cannot cut the
    // digits short.
    char twoDigits[24];
    std::snprintf(twoDigits, sizeof twoDigits, "%02lld", static_cast<long long>(seconds % 60));
    return Fill(_("{1} min {2} s"), {std::to_string(seconds / 60), twoDigits});
}

// The four leading parts always appear, even at zero. The rest are appended in a fixed order, each
// after "; ", and only when it has something to say.
std::string SummaryLine(const RunSummary& summary) {
    // TRANSLATORS: {1} rows written, {2} pages not fetched, {3} time taken, {4} the file.
    std::string line = Fill(
        _("{1}, {2}, {3}, {4}"),
        {FillCount("{1} row written", "{1} rows written", summary.rowCount),
         FillCount("{1} page not fetched", "{1} pages not fetched", summary.outcome.failedPages),
         FormatElapsed(summary.elapsed), summary.outputPath});
    const auto& record = summary.outcome.record;
    // The fetched count is derived as outcome.rowsWritten less the rows taken from the record, so
    // 120 rows with 80 from the record read "80 from the record, 40 fetched".
    if (record.resumed) {
        line +=
            Fill(_("; {1}"), {ResumedRowsText(record.rowsFromRecord, summary.outcome.rowsWritten -
                                                                         record.rowsFromRecord)});
    }
    line += FateSuffix(summary);
    if (!summary.outcome.incompleteAreas.empty()) {
        line += Fill(_("; not read in full: {1}"),
                     {IncompleteAreasText(summary.outcome.incompleteAreas)});
    }
    // ComparisonText is empty when no comparison was made or there was nothing to compare with,
    // and then nothing is added.
    if (const auto changes = ComparisonText(summary.outcome.comparison); !changes.empty())
        line += Fill(_("; {1}"), {changes});
    return line;
}

}  // namespace kavrin
