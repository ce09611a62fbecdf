#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "crawl/CrawlHost.h"
#include "crawl/CrawlRun.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PageSource.h"
#include "crawl/TMyThread.h"

namespace kavrin::test {

inline constexpr const char* kSite = "http://site.test";

// Pages served without HTTP: a URL maps to page text; anything else fails like a refused
// connection and leaves no page. Requests are recorded in order.
struct FakeSite {
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;
    // URLs answered with a failing outcome. What `pages` holds for such a URL is what arrived
    // of it (an error page, a body cut short) and stays in the page file, as the fetcher
    // leaves it; an HTTP error without one leaves a small error page.
    std::map<std::string, FetchOutcome> failures;
    std::function<void(const std::string&)> onRequest;
};

// A failing outcome for FakeSite::failures (an HTTP error tells its status as its reason).
FetchOutcome Failed(FetchStatus status, long httpStatus = 0, bool mayPassOnRetry = false);
// A redirect off the site to host, for FakeSite::failures.
FetchOutcome RedirectedTo(const std::string& host);

class FakePageSource : public PageSource {
public:
    explicit FakePageSource(std::shared_ptr<FakeSite> site) : site_(std::move(site)) {}
    FetchOutcome Download(const std::string& url) override;
    PageLines LoadLines() override;
    void RemovePage() override { current_.reset(); }

private:
    std::shared_ptr<FakeSite> site_;
    std::unique_ptr<std::string> current_;
};

// A worker for driving one reader directly: never cancelled, no pauses, synchronized calls
// run at once.
struct ImmediateWorker : WorkerControl {
    bool Terminated() const override { return false; }
    void Pause(std::chrono::milliseconds) override {}
    void Synchronize(const std::function<void()>& call) override { call(); }
};

// A host that runs synchronized calls at once and records what the window would show.
class RecordingHost : public CrawlHost {
public:
    void Synchronize(const std::function<void()>& call) override;
    bool ShowsProgress() const override { return showsProgress; }
    void SetUpProgress(const CrawlCounters& counters) override;
    void StepProgress(const CrawlCounters& counters) override;
    void ShowStatusText(const CrawlCounters& counters) override;
    void ReportEndOfRun(const RunOutcome& outcome) override;

    // "setup 3", "step 12", "status 12 1/3", "status 12 0/0 retry 1/2", "end"
    std::vector<std::string> events;
    std::vector<int> rowsAtStatus;  // RowsWritten at each status call
    bool showsProgress = true;
    int endCalls = 0;
    RunOutcome outcome;
    bool busyDuringEnd = true;
    std::function<void(const CrawlCounters&)> onStatus;  // e.g. to cancel mid-run

private:
    std::mutex mutex_;
};

// Runs a whole crawl over the fake site and reads the CSV file back.
class CrawlFixture {
public:
    CrawlFixture();
    ~CrawlFixture();

    std::shared_ptr<FakeSite> site = std::make_shared<FakeSite>();
    CrawlSettings settings;
    std::filesystem::path dir;

    // The address of the result list of prefecture index `area` under settings' categories.
    std::string ListUrl(int area) const;
    // Serves a page for the list of prefecture index `area` with all categories ticked.
    void ServeList(int area, const std::string& html);
    void Serve(const std::string& path, const std::string& html) {
        site->pages[std::string(kSite) + path] = html;
    }

    // Ticks the given prefectures and runs; onStatus may call Terminate through `thread`.
    void Crawl(std::vector<int> areas = {12});

    std::vector<std::string> rows;
    std::string bytes;
    RecordingHost host;
    TMyThread* thread = nullptr;
};

// The prefectures a run did not read in full: "12 unread", "3 list failed", "1 read 5/100".
std::vector<std::string> IncompleteAreas(const RunOutcome& outcome);

// One CSV row (UTF-8) from the fields that are set; all others empty.
std::string Row(const std::map<int, std::string>& fields);

}  // namespace kavrin::test
