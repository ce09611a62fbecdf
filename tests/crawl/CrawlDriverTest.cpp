#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "crawl/CsvWriter.h"
#include "crawl/VenueRecord.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/crawl/Pages.h"

namespace kavrin::test {
namespace {

class Driver : public CrawlFixture, public testing::Test {};

TEST_F(Driver, CrawlsTickedPrefecturesInListOrderAndEndsOnce) {
    for (const int area : {0, 12, 46})
        ServeList(area, ListPage("1件中", {"<a href=\"/wedding/c" + std::to_string(area) +
                                           "/?a\"><h2 c=\"\">n</h2></a>"}));
    Crawl({46, 0, 12});
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"setup 3", "step 0", "status 0 1/1", "step 12",
                                        "status 12 1/1", "step 46", "status 46 1/1", "end"}));
    EXPECT_EQ(host.endCalls, 1);
    EXPECT_FALSE(host.busyDuringEnd);
    EXPECT_FALSE(host.FBusy.load());
    EXPECT_EQ(rows.size(), 3u);
    // The rows of the whole run so far, for a display of where the run stands.
    EXPECT_EQ(host.rowsAtStatus, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bytes.substr(0, CsvHeaderLine().size() + 2), CsvHeaderLine() + "\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // every line feed belongs to a CR LF pair
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes[i - 1], '\r') << i;
        }
    }
}

// A host that shows no progress (a quiet command line) is spared the round trips of progress
// calls, and still gets the whole run and its one end.
TEST_F(Driver, AHostThatShowsNoProgressGetsOnlyTheEnd) {
    host.showsProgress = false;
    for (const int area : {0, 12})
        ServeList(area, ListPage("1件中", {"<a href=\"/wedding/c" + std::to_string(area) +
                                           "/?a\"><h2 c=\"\">n</h2></a>"}));
    Crawl({0, 12});
    EXPECT_EQ(host.events, (std::vector<std::string>{"end"}));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(host.outcome.rowsWritten, 2);
}

TEST_F(Driver, WithNoPrefectureTheFileHoldsTheHeaderOnly) {
    Crawl({});
    EXPECT_EQ(bytes, CsvHeaderLine() + "\r\n");
    EXPECT_EQ(host.events, (std::vector<std::string>{"end"}));
    EXPECT_TRUE(site->requests.empty());
}

TEST_F(Driver, ACsvFileThatCannotBeCreatedEndsTheRunBeforeAnyRequest) {
    settings.outputPath = (dir / "missing" / "out.csv").string();
    ServeList(12, ListPage("1件中", Entry("/wedding/a/?x", "A")));
    Crawl();
    EXPECT_TRUE(site->requests.empty());
    EXPECT_FALSE(host.outcome.csvCreated);
    EXPECT_EQ(host.events, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(std::filesystem::exists(settings.outputPath));
}

TEST_F(Driver, CountsThePagesThatCouldNotBeFetched) {
    ServeList(12, ListPage("3件中", {"<a href=\"/wedding/a/?x\">", "<h2 class=\"n\">A</h2>",
                                     "<a href=\"/wedding/b/?x\">", "<h2 class=\"n\">B</h2>",
                                     "<a href=\"/wedding/c/?x\">", "<h2 class=\"n\">C</h2>"}));
    site->failures["http://site.test/wedding/a/"] = Failed(FetchStatus::HttpError, 404);
    // a cancelled fetch is no failure
    site->failures["http://site.test/wedding/c/"] = Failed(FetchStatus::Aborted);
    Crawl();  // b has no page: refused
    EXPECT_EQ(host.outcome.failedPages, 2);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(host.outcome.rowsWritten, 3);
    EXPECT_TRUE(host.outcome.csvCreated);
    EXPECT_FALSE(host.outcome.csvWriteFailed);
}

// Why pages failed is counted per kind, most pages first, for the front ends to name.
TEST_F(Driver, CountsEachKindOfFailureMostPagesFirst) {
    std::vector<std::string> entries;
    for (const char* venue : {"a", "b", "c", "d", "e", "f"}) {
        const auto entry = Entry(std::string("/wedding/") + venue + "/?x", venue);
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    ServeList(12, ListPage("6件中", entries));
    const std::string venue = std::string(kSite) + "/wedding/";
    site->failures[venue + "a/"] = RedirectedTo("x.example");
    site->failures[venue + "b/"] = Failed(FetchStatus::HttpError, 503);
    site->failures[venue + "c/"] = Failed(FetchStatus::HttpError, 503);
    site->failures[venue + "d/"] = RedirectedTo("y.example");
    site->failures[venue + "e/"] = Failed(FetchStatus::HttpError, 503);
    settings.retries = 0;
    Crawl();  // f has no page: the connection is refused
    const auto& failures = host.outcome.pageFailures;
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].failure.kind, FetchFailure::Kind::HttpStatus);
    EXPECT_EQ(failures[0].failure.httpStatus, 503);
    EXPECT_EQ(failures[0].pages, 3);
    EXPECT_EQ(failures[1].failure.kind, FetchFailure::Kind::RedirectOffSite);
    EXPECT_EQ(failures[1].failure.host, "x.example");
    EXPECT_TRUE(failures[1].otherHosts);
    EXPECT_EQ(failures[1].pages, 2);
    EXPECT_EQ(failures[2].failure.kind, FetchFailure::Kind::Connection);
    EXPECT_EQ(failures[2].pages, 1);
    EXPECT_EQ(host.outcome.failedPages, 6);
}

// The file opens but not even the header fits (a disk already full): run in a child process,
// where the file size limit cannot touch the test's own files.
TEST_F(Driver, ACsvFileThatCannotBeWrittenEndsTheRunBeforeAnyRequest) {
    ServeList(0, ListPage("1件中", Entry("/wedding/a/?x", "A")));
    ServeList(12, ListPage("1件中", Entry("/wedding/b/?x", "B")));
    settings.areaTicked[0] = settings.areaTicked[12] = true;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{1, 1};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        {
            TMyThread worker(host, settings, std::make_unique<FakePageSource>(site));
            worker.Start();
        }
        const bool asExpected = host.outcome.csvWriteFailed && !host.outcome.terminated &&
                                host.outcome.rowsWritten == 0;
        _exit(asExpected ? static_cast<int>(site->requests.size()) : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // no request at all
}

// The disk fills up after the first row: the run ends at once, without fetching the next
// venue, and counts only the row that reached the file. Run in a child process, where the
// file size limit cannot touch the test's own files.
TEST_F(Driver, AWriteFailureEndsTheRunAtOnce) {
    ServeList(12, ListPage("3件中", {"<a href=\"/wedding/a/?x\">", "<h2 class=\"n\">A</h2>",
                                     "<a href=\"/wedding/b/?x\">", "<h2 class=\"n\">B</h2>",
                                     "<a href=\"/wedding/c/?x\">", "<h2 class=\"n\">C</h2>"}));
    for (const char* venue : {"a", "b", "c"})
        Serve(std::string("/wedding/") + venue + "/", Lines({"<p>page</p>"}));
    const std::size_t oneRow = Row({{0, "a"}, {27, "http://site.test/wedding/a/"}}).size() + 2;
    const std::size_t limit = CsvHeaderLine().size() + 2 + oneRow + oneRow / 2;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        Crawl();
        const bool asExpected = host.outcome.csvWriteFailed && !host.outcome.terminated &&
                                host.outcome.rowsWritten == 1 && host.endCalls == 1;
        _exit(asExpected ? static_cast<int>(site->requests.size()) : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // the list, a and b; c is never asked for
    std::ifstream file(settings.outputPath, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(written, CsvHeaderLine() + "\r\n" +
                           Row({{0, "a"}, {27, "http://site.test/wedding/a/"}}) + "\r\n");
}

TEST_F(Driver, AnUnexpectedFailureStillClosesTheFileAndEndsTheRun) {
    class ThrowingSource : public PageSource {
    public:
        FetchOutcome Download(const std::string&) override {
            throw std::runtime_error("disk on fire");
        }
        PageLines LoadLines() override { return {}; }
        void RemovePage() override { removed = true; }
        bool removed = false;
    };
    settings.areaTicked[0] = true;
    {
        TMyThread worker(host, settings, std::make_unique<ThrowingSource>());
        worker.Start();
    }
    EXPECT_EQ(host.outcome.unexpectedError, "disk on fire");
    EXPECT_EQ(host.events, (std::vector<std::string>{"setup 1", "step 0", "end"}));
    std::ifstream file(settings.outputPath, std::ios::binary);
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header + "\n", CsvHeaderLine() + "\r\n");
}

}  // namespace
}  // namespace kavrin::test
