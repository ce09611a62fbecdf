/*
 * Checks how a finished run's RunSummary becomes an exit status and a one-line error through
 * JudgeRun, and how PageFailuresText, SummaryLine and FormatElapsed phrase failure counts, elapsed
 * time and unread areas. Each verdict case starts from the Summary() baseline, and With changes
 * only the fields that case is about. So each expected status comes from those few fields. The
 * prefecture names in the expected text come from zero-based area indexes: 12 gives 東京都, 26 gives
 * 大阪府, 0 gives 北海道 and 46 gives 沖縄県.
 */
#include "cli/RunReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/Messages.h"

namespace kavrin {
namespace {

using ::testing::HasSubstr;

// The baseline sets only siteRoot and outputPath, so messages that name them can be matched.
// Judged unchanged, it is the NothingFound case with status 1.
RunSummary Summary() {
    RunSummary summary;
    summary.siteRoot = "http://127.0.0.1:9";
    summary.outputPath = "/tmp/out.csv";
    return summary;
}

struct VerdictCase {
    const char* name;
    RunSummary summary;
    int exitStatus;
    // exitStatus is compared exactly, but message only as a substring.
    std::string message;  // a part of the error; empty: no error at all
};

// Lets gtest print a failing parameter by its case name alone instead of dumping the whole
// summary.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

// The auto parameter makes this a template, so each case's lambda gets its own copy. The lambda
// edits the fresh baseline in place before it is returned.
RunSummary With(auto change) {
    auto summary = Summary();
    change(summary);
    return summary;
}

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, ExitStatusAndMessage) {
    const auto verdict = JudgeRun(GetParam().summary);
    EXPECT_EQ(verdict.exitStatus, GetParam().exitStatus);
    if (GetParam().message.empty()) {
        EXPECT_EQ(verdict.error, "");
    } else {
        EXPECT_THAT(verdict.error, HasSubstr(GetParam().message));
    }
    // --quiet prints it as the one line a script's log gets.
    EXPECT_EQ(verdict.error.find('\n'), std::string::npos) << verdict.error;
}

// The last lambda turns each case's name into its test name, so names must stay valid gtest
// identifiers and be distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        VerdictCase{"RowsWritten", With([](auto& s) { s.rowsWritten = true; }), 0, ""},
        VerdictCase{"RowsWrittenDespiteSomeFailedPagesIsIncomplete", With([](auto& s) {
                        s.rowsWritten = true;
                        s.outcome.failedPages = 3;
                    }),
                    6, "3 pages could not be fetched"},
        VerdictCase{"ShortListWithRowsIsIncomplete", With([](auto& s) {
                        s.rowsWritten = true;
                        // The fields are area index, reason, venues listed and venues read. So
                        // {12, Shortfall, 100, 30} becomes "東京都 (30 of 100 venues read)".
                        s.outcome.incompleteAreas = {
                            {12, IncompleteArea::Reason::Shortfall, 100, 30},
                            {26, IncompleteArea::Reason::ListNotFetched, 0, 0}};
                    }),
                    6, "東京都 (30 of 100 venues read), 大阪府 (result list not fetched)"},
        VerdictCase{
            "UnreadableListWithoutRowsKeepsTheEarlierFile", With([](auto& s) {
                // An unreadable list is shown by its reason alone, as "result list unreadable".
                // The -1 count never appears in the text.
                s.outcome.incompleteAreas = {{0, IncompleteArea::Reason::CountUnreadable, -1, 0}};
                s.fate = OutputFate::EarlierKept;
            }),
            4, "北海道 (result list unreadable)"},
        VerdictCase{"NoRowSaysTheEarlierFileWasKept", With([](auto& s) {
                        s.outcome.failedPages = 2;
                        s.fate = OutputFate::EarlierKept;
                    }),
                    4, "the earlier /tmp/out.csv was kept"},
        VerdictCase{"RowsThatCouldNotReplaceTheFileNameWhereTheyAre", With([](auto& s) {
                        s.rowsWritten = true;
                        s.fate = OutputFate::PartKept;
                        s.partPath = "/tmp/out.csv.part";
                        s.replaceError = "Permission denied";
                    }),
                    3, "Permission denied); the rows are in /tmp/out.csv.part"},
        VerdictCase{"NothingFound", Summary(), 1, std::string(kNothingFoundText)},
        VerdictCase{"SiteUnreachable", With([](auto& s) { s.outcome.failedPages = 1; }), 4,
                    "http://127.0.0.1:9"},
        VerdictCase{"CsvNotCreated", With([](auto& s) { s.outcome.csvCreated = false; }), 3,
                    "/tmp/out.csv"},
        VerdictCase{"CsvWriteFailedEvenWithRows", With([](auto& s) {
                        s.rowsWritten = true;
                        s.outcome.csvWriteFailed = true;
                    }),
                    3, "/tmp/out.csv"},
        VerdictCase{"Interrupted", With([](auto& s) {
                        // The interruption decides the status even though rows were written. The
                        // row count still appears in the message as "7 rows".
                        s.rowsWritten = true;
                        s.rowCount = 7;
                        s.interrupted = true;
                        s.outcome.terminated = true;
                    }),
                    130, "7 rows"},
        VerdictCase{"InterruptedBeforeAnyRowIsNoEmptySearch", With([](auto& s) {
                        s.interrupted = true;
                        s.outcome.failedPages = 1;
                        s.fate = OutputFate::EarlierKept;
                    }),
                    130, "interrupted; the earlier /tmp/out.csv was kept"},
        VerdictCase{"UnexpectedFailureIsNeverSuccess", With([](auto& s) {
                        s.rowsWritten = true;
                        // An unexpected error gives status 5 even with rows written, so it is
                        // never reported as success.
                        s.outcome.unexpectedError = "bad_alloc";
                    }),
                    5, "bad_alloc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the kind and page count are set; every other failure field keeps its default.
PageFailureCount Count(FetchFailure::Kind kind, int pages) {
    PageFailureCount count;
    count.failure.kind = kind;
    count.pages = pages;
    return count;
}

PageFailureCount HttpCount(long status, int pages) {
    auto count = Count(FetchFailure::Kind::HttpStatus, pages);
    count.failure.httpStatus = status;
    return count;
}

// Counts of one are singular ("1 page") and others plural, and entries are joined by "; ". A
// 16*1024*1024 limit prints as "16 MiB", and an empty list gives an empty string.
TEST(PageFailuresText, NamesEachKindWithItsCount) {
    using Kind = FetchFailure::Kind;
    auto tooLarge = Count(Kind::TooLarge, 1);
    tooLarge.failure.sizeLimit = 16 * 1024 * 1024;
    EXPECT_EQ(PageFailuresText({HttpCount(503, 3), tooLarge}),
              "3 pages: HTTP 503; 1 page: larger than 16 MiB");

    auto offSite = Count(Kind::RedirectOffSite, 2);
    offSite.failure.host = "127.0.0.2:8080";
    EXPECT_EQ(PageFailuresText({offSite}), "2 pages: redirected off the site to 127.0.0.2:8080");
    // otherHosts appends "and other hosts" after the first host named.
    offSite.otherHosts = true;
    EXPECT_EQ(PageFailuresText({offSite}),
              "2 pages: redirected off the site to 127.0.0.2:8080 and other hosts");
    EXPECT_EQ(PageFailuresText({Count(Kind::ScratchDiskFull, 1), Count(Kind::TimedOut, 1),
                                Count(Kind::NameLookup, 1)}),
              "1 page: scratch disk full; 1 page: timed out; 1 page: name look-up failed");
    EXPECT_EQ(PageFailuresText({}), "");
}

// The reasons go into the line a script's log gets; a full scratch disk is not blamed on the
// site address or the connection.
TEST(FailureVerdict, FailedPagesNameTheirReasons) {
    auto summary = Summary();
    summary.rowsWritten = true;
    summary.outcome.failedPages = 4;
    auto tooLarge = Count(FetchFailure::Kind::TooLarge, 1);
    tooLarge.failure.sizeLimit = 16 * 1024 * 1024;
    summary.outcome.pageFailures = {HttpCount(503, 3), tooLarge};
    // With rows written, failed pages make the run incomplete. The reasons follow the site address
    // in parentheses.
    EXPECT_EQ(JudgeRun(summary).error,
              "incomplete: 4 pages could not be fetched from SiteRoot http://127.0.0.1:9 (3 pages: "
              "HTTP 503; 1 page: larger than 16 MiB)");

    summary.rowsWritten = false;
    summary.fate = OutputFate::NoneWritten;
    summary.outcome.failedPages = 2;
    summary.outcome.pageFailures = {Count(FetchFailure::Kind::ScratchDiskFull, 2)};
    const auto verdict = JudgeRun(summary);
    EXPECT_EQ(verdict.exitStatus, 4);
    EXPECT_THAT(verdict.error, HasSubstr("(2 pages: scratch disk full)"));
    // With only scratch-disk failures, the error must not point at the connection.
    EXPECT_THAT(verdict.error, ::testing::Not(HasSubstr("connection")));

    summary.outcome.pageFailures.push_back(Count(FetchFailure::Kind::Connection, 1));
    // Adding a single Connection failure brings the "check --site-root" hint.
    EXPECT_THAT(JudgeRun(summary).error, HasSubstr("check --site-root"));
}

TEST(SummaryLine, CountsRowsFailuresTimeAndPath) {
    auto summary = Summary();
    summary.rowCount = 1;
    summary.outcome.failedPages = 2;
    // 4560 ms prints as "4.5 s", so tenths are cut off rather than rounded. Likewise 59'999 ms
    // prints as "59.9 s".
    summary.elapsed = std::chrono::milliseconds(4560);
    EXPECT_EQ(SummaryLine(summary), "1 row written, 2 pages not fetched, 4.5 s, /tmp/out.csv");
    // At 60 s or more the format switches to minutes with two-digit seconds: 125 s gives "2 min 05
    // s".
    EXPECT_EQ(FormatElapsed(std::chrono::seconds(125)), "2 min 05 s");
    EXPECT_EQ(FormatElapsed(std::chrono::milliseconds(59'999)), "59.9 s");

    summary.rowCount = 0;
    // NoneWritten adds "; no file was written" while still naming the path. Then the unread areas
    // are listed after "not read in full:".
    summary.fate = OutputFate::NoneWritten;
    summary.outcome.incompleteAreas = {{46, IncompleteArea::Reason::CountUnreadable, 0, 0}};
    EXPECT_EQ(SummaryLine(summary),
              "0 rows written, 2 pages not fetched, 4.5 s, /tmp/out.csv; no file was written; "
              "not read in full: 沖縄県 (result list unreadable)");
}

}  // namespace
}  // namespace kavrin
