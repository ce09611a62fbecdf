#include "cli/RunReport.h"

#include <cstdio>

#include "cli/Messages.h"
#include "cli/Translate.h"

namespace kavrin {

RunVerdict JudgeRun(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    if (!outcome.csvCreated) {
        return {kExitOutputFile, Fill(_("cannot create the output file {1}; nothing was fetched"),
                                      {summary.outputPath})};
    }
    if (outcome.csvWriteFailed) {
        return {kExitOutputFile, Fill(_("writing the output file {1} failed; it is incomplete"),
                                      {summary.outputPath})};
    }
    if (summary.interrupted) {
        return {kExitInterrupted, FillCount("interrupted; {2} keeps the {1} row written so far",
                                            "interrupted; {2} keeps the {1} rows written so far",
                                            summary.rowCount, {summary.outputPath})};
    }
    if (!outcome.unexpectedError.empty()) {
        return {kExitInternalError,
                Fill(_("the crawl stopped on an unexpected failure: {1} ({2} keeps the rows "
                       "written so far)"),
                     {outcome.unexpectedError, summary.outputPath})};
    }
    if (summary.rowsWritten) return {kExitRowsWritten, {}};
    if (outcome.failedPages > 0) {
        return {kExitSiteUnreachable,
                FillCount("{1} page could not be fetched from SiteRoot {2} and no row was "
                          "written: check --site-root (or SiteRoot in kavrin.ini) and the "
                          "connection",
                          "{1} pages could not be fetched from SiteRoot {2} and no row was "
                          "written: check --site-root (or SiteRoot in kavrin.ini) and the "
                          "connection",
                          outcome.failedPages, {summary.siteRoot})};
    }
    return {kExitNothingFound, std::string(kNothingFoundText)};
}

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
    using namespace std::chrono;
    const auto tenths = duration_cast<milliseconds>(elapsed).count() / 100;
    if (tenths < 600) {
        // TRANSLATORS: seconds with one decimal: {1} whole seconds, {2} tenths.
        return Fill(_("{1}.{2} s"), {std::to_string(tenths / 10), std::to_string(tenths % 10)});
    }
    const auto seconds = tenths / 10;
    char twoDigits[24];
    std::snprintf(twoDigits, sizeof twoDigits, "%02lld", static_cast<long long>(seconds % 60));
    return Fill(_("{1} min {2} s"), {std::to_string(seconds / 60), twoDigits});
}

std::string SummaryLine(const RunSummary& summary) {
    // TRANSLATORS: {1} rows written, {2} pages not fetched, {3} time taken, {4} the file.
    return Fill(
        _("{1}, {2}, {3}, {4}"),
        {FillCount("{1} row written", "{1} rows written", summary.rowCount),
         FillCount("{1} page not fetched", "{1} pages not fetched", summary.outcome.failedPages),
         FormatElapsed(summary.elapsed), summary.outputPath});
}

}  // namespace kavrin
