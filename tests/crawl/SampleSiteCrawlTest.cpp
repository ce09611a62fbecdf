/*
 * Runs whole crawls through TMyThread against a local sample site over HTTP, using the real
 * fetcher. Each check compares the CSV written with a fixture file whose site-root placeholder is
 * filled in from the running site. Sites started with fault options cover retries, pages that keep
 * failing, lists that cannot be read in full, and cancels, including one during a wait the server
 * asked for. The last test checks that HttpPageSource holds no lines after a failed download.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/text/PageLines.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/HttpPageSource.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SampleSite.h"

namespace kavrin::test {
namespace {

// Replaces every occurrence. The search resumes after the inserted text, so a "to" that contains
// "from" is not replaced again; "from" must not be empty.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The file of a Tokyo and Okinawa run with the church and hotel categories.
std::string ExpectedTokyoOkinawa(const SampleSite& site) {
    return Replace(
        ReadBytes(std::filesystem::path(KAVRIN_TEST_FIXTURES) / "tokyo-okinawa-church-hotel.csv"),
        "{SITE_ROOT}", site.Root());
}

// Crawls the sample site over HTTP with the real fetcher.
class SampleSiteCrawl : public testing::Test {
protected:
    SampleSite site{{"--venues-per-area", "8"}};
    // The process id keeps concurrent test processes from sharing an output folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kavrin-site-crawl-" + std::to_string(::getpid()));
    CrawlSettings settings;
    RecordingHost host;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        settings.siteRoot = site.Root() + "/";  // a trailing "/" is dropped
        settings.pause = std::chrono::milliseconds(0);
        // A 1 ms retry unit keeps the retry waits of these tests short.
        settings.retryUnit = std::chrono::milliseconds(1);
        settings.outputPath = (dir / "out.csv").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Crawl(std::function<void(TMyThread&)> whileRunning = {}) {
        TMyThread worker(host, settings);
        // Every status update hands the running worker to the callback, which may cancel it.
        host.onStatus = [&](const CrawlCounters&) {
            if (whileRunning) whileRunning(worker);
        };
        worker.Start();
        // Blocks until the run has ended, so the checks below see its final outcome.
        worker.WaitFor();
    }
};

TEST_F(SampleSiteCrawl, WritesTheExpectedFile) {
    settings.areaTicked[12] = settings.areaTicked[46] = true;
    settings.categoryTicked[0] = settings.categoryTicked[5] = true;
    Crawl();
    const std::string bytes = ReadBytes(settings.outputPath);
    // The file is converted to UTF-8, and its CRLF line ends to LF, before the comparison. The
    // check below demands as many carriage returns as line feeds.
    EXPECT_EQ(Replace(AnsiToUtf8(bytes), "\r\n", "\n"), ExpectedTokyoOkinawa(site));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
    EXPECT_EQ(host.outcome.failedPages, 0);
    EXPECT_EQ(host.endCalls, 1);
}

TEST_F(SampleSiteCrawl, ACancelKeepsTheRowsAndStartsNoFurtherPrefecture) {
    settings.areaTicked[12] = settings.areaTicked[13] = true;
    settings.categoryTicked.fill(true);
    int shown = 0;
    Crawl([&](TMyThread& worker) {
        // Cancels at the second status, after two venues were counted.
        if (++shown == 2) worker.Terminate();
    });
    const auto lines = SplitPageLines(ReadBytes(settings.outputPath));
    EXPECT_EQ(lines.size(), 3u);  // the header and two venues
    EXPECT_EQ(host.events.back(), "end");
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "step 13"), 0);
    EXPECT_TRUE(host.outcome.terminated);
}

TEST_F(SampleSiteCrawl, ASiteThatCannotBeReachedIsCountedNotTakenForAnEmptySearch) {
    settings.siteRoot = "http://127.0.0.1:1";
    settings.areaTicked[0] = settings.areaTicked[1] = true;
    settings.categoryTicked.fill(true);
    Crawl();
    // Nothing answers on port 1, so each area's list fails: two failed pages and no rows.
    EXPECT_EQ(host.outcome.failedPages, 2);
    EXPECT_EQ(host.FRowsWritten.load(), 0);
}

// Every page of the site fails at first, in each way that may pass; tried again, the run
// writes what it writes on a healthy site.
TEST_F(SampleSiteCrawl, RetriesWriteTheFileOfAHealthySite) {
    settings.areaTicked[12] = settings.areaTicked[46] = true;
    settings.categoryTicked[0] = settings.categoryTicked[5] = true;
    // Each fault lasts fewer tries than the first try plus the default two retries, so every page
    // passes in the end.
    const std::vector<std::vector<std::string>> faults = {
        {"--fail-first", "2", "--fail-with", "503"},
        {"--fail-first", "1", "--fail-with", "close"},
        {"--fail-first", "2", "--fail-with", "429", "--retry-after", "0"},
    };
    for (const auto& fault : faults) {
        std::vector<std::string> args{"--venues-per-area", "8"};
        args.insert(args.end(), fault.begin(), fault.end());
        const SampleSite flaky(args);
        settings.siteRoot = flaky.Root();
        RecordingHost run;
        TMyThread worker(run, settings);
        worker.Start();
        worker.WaitFor();
        EXPECT_EQ(Replace(AnsiToUtf8(ReadBytes(settings.outputPath)), "\r\n", "\n"),
                  ExpectedTokyoOkinawa(flaky))
            << fault[3];
        EXPECT_EQ(run.outcome.failedPages, 0) << fault[3];
        EXPECT_FALSE(run.outcome.Incomplete()) << fault[3];
        // The list page's first failure shows as a retry before any count is known.
        EXPECT_NE(std::find(run.events.begin(), run.events.end(), "status 12 0/0 retry 1/2"),
                  run.events.end())
            << fault[3];
    }
}

TEST_F(SampleSiteCrawl, APageThatFailsEveryTryIsLostAndItsListNamed) {
    // Three failures use up the first try and both retries, so the list of area 12 is lost.
    const SampleSite down({"--venues-per-area", "8", "--fail-first", "3"});
    settings.siteRoot = down.Root();
    settings.areaTicked[12] = true;
    settings.categoryTicked.fill(true);
    Crawl();
    EXPECT_EQ(host.outcome.failedPages, 1);
    EXPECT_EQ(IncompleteAreas(host.outcome), std::vector<std::string>{"12 list failed"});
    EXPECT_EQ(host.FRowsWritten.load(), 0);
}

TEST_F(SampleSiteCrawl, ListsThatCannotBeReadInFullAreNamed) {
    const SampleSite odd({"--venues-per-area", "4", "--unreadable-count", "1", "--missing-count",
                          "13", "--short-list", "47"});
    settings.siteRoot = odd.Root();
    settings.areaTicked[0] = settings.areaTicked[12] = settings.areaTicked[26] =
        settings.areaTicked[46] = true;
    settings.categoryTicked.fill(true);
    Crawl();
    EXPECT_EQ(IncompleteAreas(host.outcome),
              (std::vector<std::string>{"0 unread", "12 unread", "46 read 4/14"}));
    EXPECT_EQ(host.outcome.rowsWritten, 8);  // Osaka's and Okinawa's venues
    EXPECT_EQ(host.outcome.failedPages, 0);
}

// The server asks for ten minutes; a cancel during the wait ends the run at once.
TEST_F(SampleSiteCrawl, ACancelEndsTheWaitTheServerAskedFor) {
    const SampleSite busy({"--fail-first", "1", "--fail-with", "429", "--retry-after", "600"});
    settings.siteRoot = busy.Root();
    settings.retryUnit = std::chrono::seconds(1);
    settings.areaTicked[12] = settings.areaTicked[13] = true;
    // Cancels at the first status, the one shown with the first retry, while the run waits the 600
    // s the server asked for.
    Crawl([](TMyThread& worker) { worker.Terminate(); });
    // No second try and no further prefecture.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"setup 2", "step 12", "status 12 0/0 retry 1/2",
                                        "status 12 0/0", "status 12 0/0", "end"}));
    EXPECT_TRUE(host.outcome.terminated);
    // A cancelled area is not named as incomplete.
    EXPECT_TRUE(host.outcome.incompleteAreas.empty());
}

TEST(HttpPageSource, AFailedFetchNeverLeavesTheEarlierPageToRead) {
    SampleSite site({"--venues-per-area", "3"});
    std::atomic<bool> terminate{false};
    HttpPageSource pages({}, terminate);
    // One failure comes from a broken connection on the sample site, the other from an address
    // where nothing answers.
    const auto cases = {site.Root() + "/fault/close",
                        std::string("http://127.0.0.1:1/wedding/kv13a000/")};
    for (const auto& failing : cases) {
        // Each round first loads a good page, so there are lines a failed download could leave
        // behind.
        ASSERT_TRUE(pages.Download(site.Root() + "/wedding/kv13a000/").status == FetchStatus::Ok);
        ASSERT_FALSE(pages.LoadLines().empty());
        EXPECT_TRUE(pages.Download(failing).CountsAsFailure()) << failing;
        EXPECT_TRUE(pages.LoadLines().empty()) << failing;
    }
    // After RemovePage there is nothing left to read either.
    pages.RemovePage();
    EXPECT_TRUE(pages.LoadLines().empty());
}

}  // namespace
}  // namespace kavrin::test
