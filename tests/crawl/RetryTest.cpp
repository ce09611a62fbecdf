// Tries of one page: which failures are tried again, how long the run waits before each
// further try, and which outcome counts.
#include <gtest/gtest.h>

#include "crawl/CrawlRun.h"
#include "crawl/CsvWriter.h"
#include "tests/crawl/CrawlFixture.h"

namespace kavrin::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Answers each download with the next scripted outcome (the last one for ever after).
class ScriptedPages : public PageSource {
public:
    explicit ScriptedPages(std::vector<FetchOutcome> script) : script_(std::move(script)) {}
    // Counts each call and returns the next outcome, holding at the last once the script runs out;
    // the script must hold at least one outcome. The body is set to match, so even a failed
    // download leaves lines behind.
    FetchOutcome Download(const std::string&) override {
        ++downloads;
        const FetchOutcome& outcome = script_[std::min(next_++, script_.size() - 1)];
        body_ = outcome.status == FetchStatus::Ok ? "page" : "error page";
        return outcome;
    }
    // Lines come from the last download's body, so after a failure they read "error page" unless
    // the run drops them.
    PageLines LoadLines() override { return SplitPageLines(body_); }
    void RemovePage() override {}

    int downloads = 0;

private:
    std::vector<FetchOutcome> script_;
    std::size_t next_ = 0;
    std::string body_;
};

// Records each wait instead of sleeping, so a test sees the exact durations and runs at once.
struct PauseRecorder : ImmediateWorker {
    void Pause(milliseconds duration) override { pauses.push_back(duration); }
    std::vector<milliseconds> pauses;
};

FetchOutcome Ok() {
    return {FetchStatus::Ok, 200};
}

FetchOutcome Failure(FetchStatus status, long httpStatus, bool mayPass,
                     std::optional<seconds> retryAfter = std::nullopt) {
    FetchOutcome outcome{status, httpStatus, "failed"};
    outcome.mayPassOnRetry = mayPass;
    outcome.retryAfter = retryAfter;
    return outcome;
}

const FetchOutcome kUnavailable = Failure(FetchStatus::HttpError, 503, true);
const FetchOutcome kReset = Failure(FetchStatus::TransportError, 0, true);
const FetchOutcome kNotFound = Failure(FetchStatus::HttpError, 404, false);
// Marked as not passing on a retry, so it is final even though its HTTP status is 200.
const FetchOutcome kTooLarge = Failure(FetchStatus::TransportError, 200, false);

struct RetryCase {
    const char* name;
    std::vector<FetchOutcome> script;
    int retries;
    milliseconds pause;
    // Tries expected in all: the first, plus each retry used.
    int downloads;
    // Waits expected between tries, in order.
    std::vector<milliseconds> waits;
    bool failed;
    std::vector<std::string> lines;  // what the page reads as: none when it failed
};

TEST(Retries, OnlyFailuresThatMayPassAreTriedAgainAfterTheirWait) {
    // Each wait is the larger of the run's pause and the failure's own delay. That delay is
    // Retry-After when given; otherwise it is a back-off of 2 s that doubles per try. Either way
    // it is capped at 600 s. So ten retries wait 2, 4, … 512 s, then 600 instead of 1024. A
    // Retry-After of 86400 s waits 600 s, one of 0 s waits the 300 ms pause, and a 5 s pause beats
    // the 2 s back-off.
    const RetryCase cases[] = {
        {"passesOnTheSecondTry",
         {kUnavailable, Ok()},
         2,
         milliseconds(0),
         2,
         {seconds(2)},
         false,
         {"page"}},
        {"backOffDoubles",
         {kReset, kReset, Ok()},
         2,
         milliseconds(0),
         3,
         {seconds(2), seconds(4)},
         false,
         {"page"}},
        {"lastTryCounts",
         {kReset, kReset, kUnavailable},
         2,
         milliseconds(0),
         3,
         {seconds(2), seconds(4)},
         true,
         {}},
        {"retryAfterWins",
         {Failure(FetchStatus::HttpError, 429, true, seconds(30)), Ok()},
         2,
         milliseconds(0),
         2,
         {seconds(30)},
         false,
         {"page"}},
        {"retryAfterCapped",
         {Failure(FetchStatus::HttpError, 503, true, seconds(86400)), Ok()},
         2,
         milliseconds(0),
         2,
         {seconds(600)},
         false,
         {"page"}},
        {"retryAfterZeroStillPauses",
         {Failure(FetchStatus::HttpError, 503, true, seconds(0)), Ok()},
         2,
         milliseconds(300),
         2,
         {milliseconds(300)},
         false,
         {"page"}},
        {"longPauseWins", {kReset, Ok()}, 2, seconds(5), 2, {seconds(5)}, false, {"page"}},
        {"notFoundIsFinal", {kNotFound, Ok()}, 2, milliseconds(0), 1, {}, true, {}},
        {"oversizeIsFinal", {kTooLarge, Ok()}, 2, milliseconds(0), 1, {}, true, {}},
        {"noRetries", {kReset, Ok()}, 0, milliseconds(0), 1, {}, true, {}},
        {"tenRetriesCapTheBackOff",
         {kReset},
         10,
         milliseconds(0),
         11,
         {seconds(2), seconds(4), seconds(8), seconds(16), seconds(32), seconds(64), seconds(128),
          seconds(256), seconds(512), seconds(600)},
         true,
         {}},
    };
    // All cases share one CSV path, which is removed once they are done.
    const auto csvPath = std::filesystem::temp_directory_path() / "kavrin-retry-test.csv";
    for (const auto& c : cases) {
        CrawlSettings settings;
        settings.siteRoot = kSite;
        settings.retries = c.retries;
        settings.pause = c.pause;
        PauseRecorder worker;
        RecordingHost host;
        ScriptedPages pages(c.script);
        CsvWriter csv(csvPath.string(), CsvEncoding::ShiftJis);
        CrawlRun run(worker, host, settings, pages, csv);

        // With false, no pause follows the page, so the recorded pauses are only the waits between
        // tries.
        const PageLines lines = run.FetchPage(std::string(kSite) + "/wedding/a/", false);
        EXPECT_EQ(pages.downloads, c.downloads) << c.name;
        EXPECT_EQ(worker.pauses, c.waits) << c.name;
        EXPECT_EQ(run.FailedPages(), c.failed ? 1 : 0) << c.name;
        EXPECT_EQ(run.LastFetchFailed(), c.failed) << c.name;
        // A failed page reads as no lines, even though its body was "error page".
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.name;
    }
    std::filesystem::remove(csvPath);
}

TEST(Retries, TheStatusShowsEachRetryAndThenReturnsToTheCount) {
    CrawlSettings settings;
    settings.siteRoot = kSite;
    PauseRecorder worker;
    RecordingHost host;
    ScriptedPages pages({kReset, kReset, Ok()});
    CsvWriter csv("/dev/null", CsvEncoding::ShiftJis);
    CrawlRun run(worker, host, settings, pages, csv);
    // These counters make up the "12 1/5" shown with each retry.
    run.counters.CurrentArea = 12;
    run.counters.TotalCount = 5;
    run.counters.DoneCount = 1;
    run.FetchPage(std::string(kSite) + "/wedding/a/", true);
    // Each retry is shown with its number out of the retry count, two here. The plain status comes
    // back once the page is in.
    EXPECT_EQ(host.events, (std::vector<std::string>{"status 12 1/5 retry 1/2",
                                                     "status 12 1/5 retry 2/2", "status 12 1/5"}));
    // The pause after the page is the run's own, after the last try.
    EXPECT_EQ(worker.pauses.back(), settings.pause);
}

// A page that keeps failing while the run is cancelled: no further try is made, and the page
// counts as stopped, not as failed.
TEST(Retries, ACancelDuringTheWaitEndsTheTries) {
    // A worker that reports a cancel as soon as its first wait has begun.
    struct CancellingWorker : PauseRecorder {
        bool Terminated() const override { return cancelled; }
        void Pause(milliseconds duration) override {
            PauseRecorder::Pause(duration);
            cancelled = true;
        }
        bool cancelled = false;
    } worker;
    CrawlSettings settings;
    settings.siteRoot = kSite;
    RecordingHost host;
    ScriptedPages pages({kReset});
    CsvWriter csv("/dev/null", CsvEncoding::ShiftJis);
    CrawlRun run(worker, host, settings, pages, csv);
    run.FetchPage(std::string(kSite) + "/wedding/a/", false);
    // The cancel seen after the wait stops the second try.
    EXPECT_EQ(pages.downloads, 1);
    EXPECT_EQ(worker.pauses.size(), 1u);
    // The page was stopped before its last try, which is not the site's failure.
    EXPECT_FALSE(run.LastFetchFailed());
    EXPECT_EQ(run.FailedPages(), 0);
}

}  // namespace
}  // namespace kavrin::test
