#include "cli/RunReport.h"

#include <cstdio>

#include "cli/Messages.h"

namespace kavrin {

namespace {

std::string Plural(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

RunVerdict JudgeRun(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    if (!outcome.csvCreated) {
        return {kExitOutputFile,
                "cannot create the output file " + summary.outputPath + "; nothing was fetched"};
    }
    if (outcome.csvWriteFailed) {
        return {kExitOutputFile,
                "writing the output file " + summary.outputPath + " failed; it is incomplete"};
    }
    if (summary.interrupted) {
        return {kExitInterrupted, "interrupted; " + summary.outputPath + " keeps the " +
                                      Plural(summary.rowCount, "row", "rows") + " written so far"};
    }
    if (!outcome.unexpectedError.empty()) {
        return {kExitInternalError,
                "the crawl stopped on an unexpected failure: " + outcome.unexpectedError + " (" +
                    summary.outputPath + " keeps the rows written so far)"};
    }
    if (summary.rowsWritten) return {kExitRowsWritten, {}};
    if (outcome.failedPages > 0) {
        return {kExitSiteUnreachable,
                Plural(outcome.failedPages, "page", "pages") +
                    " could not be fetched from SiteRoot " + summary.siteRoot +
                    " and no row was written: check --site-root (or SiteRoot in kavrin.ini) and "
                    "the connection"};
    }
    return {kExitNothingFound, std::string(kNothingFoundText)};
}

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
    using namespace std::chrono;
    const auto tenths = duration_cast<milliseconds>(elapsed).count() / 100;
    char text[48];
    if (tenths < 600) {
        std::snprintf(text, sizeof text, "%lld.%lld s", static_cast<long long>(tenths / 10),
                      static_cast<long long>(tenths % 10));
    } else {
        const auto seconds = tenths / 10;
        std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

std::string SummaryLine(const RunSummary& summary) {
    return Plural(summary.rowCount, "row", "rows") + " written, " +
           Plural(summary.outcome.failedPages, "page", "pages") + " not fetched, " +
           FormatElapsed(summary.elapsed) + ", " + summary.outputPath;
}

}  // namespace kavrin
