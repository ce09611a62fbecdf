#include "cli/RunReport.h"

#include <cstdio>
#include <cstring>

#include "cli/Messages.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

std::string Plural(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

namespace {

std::string AreaName(std::int32_t area) {
    if (area < 0 || static_cast<std::size_t>(area) >= kPrefectureNames.size()) return "?";
    return std::string(kPrefectureNames[static_cast<std::size_t>(area)]);
}

std::string IncompleteReason(const IncompleteArea& area) {
    switch (area.reason) {
        case IncompleteArea::Reason::ListNotFetched:
            return "result list not fetched";
        case IncompleteArea::Reason::CountUnreadable:
            return "result list unreadable";
        case IncompleteArea::Reason::Shortfall:
            break;
    }
    return std::to_string(area.read) + " of " + std::to_string(area.announced) + " venues read";
}

// What became of the output, for the end of a message; empty when the rows replaced it.
std::string FateText(const RunSummary& summary) {
    switch (summary.fate) {
        case OutputFate::Replaced:
            break;
        case OutputFate::EarlierKept:
            return "the earlier " + summary.outputPath + " was kept as it was";
        case OutputFate::NoneWritten:
            return "no file was written";
        case OutputFate::PartKept:
            return "the rows are in " + summary.partPath;
    }
    return {};
}

// "; " and the fate, when there is one to tell.
std::string FateSuffix(const RunSummary& summary) {
    const std::string fate = FateText(summary);
    return fate.empty() ? fate : "; " + fate;
}

std::string IncompleteText(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    std::string text;
    if (outcome.failedPages > 0) {
        text = Plural(outcome.failedPages, "page", "pages") +
               " could not be fetched from SiteRoot " + summary.siteRoot;
    }
    if (!outcome.incompleteAreas.empty()) {
        if (!text.empty()) text += "; ";
        text += "not read in full: " + IncompleteAreasText(outcome.incompleteAreas);
    }
    return text;
}

}  // namespace

bool KeepsRows(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    return summary.rowsWritten && outcome.csvCreated && !outcome.csvWriteFailed &&
           outcome.unexpectedError.empty();
}

std::string IncompleteAreasText(const std::vector<IncompleteArea>& areas) {
    std::string text;
    for (const auto& area : areas) {
        if (!text.empty()) text += ", ";
        text += AreaName(area.area) + " (" + IncompleteReason(area) + ")";
    }
    return text;
}

RunVerdict JudgeRun(const RunSummary& summary) {
    const auto& outcome = summary.outcome;
    if (!outcome.csvCreated) {
        return {kExitOutputFile,
                "cannot create the output file " + summary.outputPath + "; nothing was fetched"};
    }
    if (outcome.csvWriteFailed) {
        return {kExitOutputFile,
                "writing the output file " + summary.outputPath + " failed" + FateSuffix(summary)};
    }
    if (summary.fate == OutputFate::PartKept) {
        return {kExitOutputFile, "cannot replace " + summary.outputPath + " (" +
                                     summary.replaceError + ")" + FateSuffix(summary)};
    }
    if (summary.interrupted) {
        if (!summary.rowsWritten) return {kExitInterrupted, "interrupted" + FateSuffix(summary)};
        return {kExitInterrupted, "interrupted; " + summary.outputPath + " keeps the " +
                                      Plural(summary.rowCount, "row", "rows") + " written so far"};
    }
    if (!outcome.unexpectedError.empty()) {
        return {kExitInternalError, "the crawl stopped on an unexpected failure: " +
                                        outcome.unexpectedError + FateSuffix(summary)};
    }
    if (outcome.Incomplete() && summary.rowsWritten) {
        return {kExitIncompleteWithRows, "incomplete: " + IncompleteText(summary)};
    }
    if (outcome.Incomplete()) {
        return {kExitIncomplete, "incomplete, no row written: " + IncompleteText(summary) +
                                     ": check --site-root (or SiteRoot in kavrin.ini) and the "
                                     "connection" +
                                     FateSuffix(summary)};
    }
    if (summary.rowsWritten) return {kExitRowsWritten, {}};
    return {kExitNothingFound, std::string(kNothingFoundText)};
}

std::string PartFileFailureText(const PartFileFailure& failure) {
    switch (failure.reason) {
        case PartFileFailure::Reason::InUse:
            return failure.path + " is in use by another run of kavrin-crawl; nothing was fetched";
        case PartFileFailure::Reason::CannotLock:
            return "cannot lock " + failure.path + ": " + std::strerror(failure.error) +
                   "; nothing was fetched";
        case PartFileFailure::Reason::CannotCreate:
            break;
    }
    return "cannot create " + failure.path + ": " + std::strerror(failure.error) +
           "; nothing was fetched";
}

std::string NoSiteRootText(const std::string& settingsPath) {
    return "no site address is set: put SiteRoot=https://... in section [Config] of " +
           settingsPath + ", or pass --site-root URL";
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
    std::string line = Plural(summary.rowCount, "row", "rows") + " written, " +
                       Plural(summary.outcome.failedPages, "page", "pages") + " not fetched, " +
                       FormatElapsed(summary.elapsed) + ", " + summary.outputPath;
    line += FateSuffix(summary);
    if (!summary.outcome.incompleteAreas.empty()) {
        line += "; not read in full: " + IncompleteAreasText(summary.outcome.incompleteAreas);
    }
    return line;
}

}  // namespace kavrin
