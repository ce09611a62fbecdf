/*
 * Provides test doubles and a driver for whole crawl runs. FakePageSource answers Download from a
 * shared FakeSite map instead of the network and keeps the last served page for LoadLines.
 * RecordingHost turns each host callback into a text event. CrawlFixture points the settings at a
 * per-instance temp folder, runs TMyThread to the end and reads the CSV back as UTF-8 rows.
 * Failed, RedirectedTo, IncompleteAreas and Row build values in the shapes the tests compare
 * against.
 */
#include "tests/crawl/CrawlFixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "common/text/PageLines.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/SearchQuery.h"

namespace kavrin::test {

// Only an HttpError outcome copies the status into its failure detail; any other status keeps the
// failure's default kind.
FetchOutcome Failed(FetchStatus status, long httpStatus, bool mayPassOnRetry) {
    FetchOutcome outcome{status, httpStatus, "failed"};
    outcome.mayPassOnRetry = mayPassOnRetry;
    if (status == FetchStatus::HttpError) {
        outcome.failure.kind = FetchFailure::Kind::HttpStatus;
        outcome.failure.httpStatus = httpStatus;
    }
    return outcome;
}

FetchOutcome RedirectedTo(const std::string& host) {
    // Reported as a transport error with status 302, and the failure names the host the redirect
    // pointed at.
    FetchOutcome outcome{FetchStatus::TransportError, 302, "redirected off the site"};
    outcome.failure.kind = FetchFailure::Kind::RedirectOffSite;
    outcome.failure.host = host;
    return outcome;
}

// The request is logged and onRequest runs before any lookup, so a callback can change pages or
// failures for this very URL. The previous page is dropped first, so a failing URL never leaves an
// older page readable.
FetchOutcome FakePageSource::Download(const std::string& url) {
    site_->requests.push_back(url);
    if (site_->onRequest) site_->onRequest(url);
    current_.reset();
    const auto page = site_->pages.find(url);
    if (page != site_->pages.end()) current_ = std::make_unique<std::string>(page->second);
    // A listed failure wins over a served page, but the page stays loaded, like a body that
    // arrived before the error.
    if (const auto failure = site_->failures.find(url); failure != site_->failures.end()) {
        if (!current_ && failure->second.status == FetchStatus::HttpError)
            current_ = std::make_unique<std::string>("<html>not found</html>");
        return failure->second;
    }
    // A URL in neither map behaves like a refused connection and leaves no page.
    if (!current_) {
        FetchOutcome refused{FetchStatus::TransportError, 0, "refused"};
        refused.failure.kind = FetchFailure::Kind::Connection;
        return refused;
    }
    return {FetchStatus::Ok, 200, {}};
}

PageLines FakePageSource::LoadLines() {
    // With no current page, after a refused request or RemovePage, the reader sees no lines.
    return current_ ? SplitPageLines(*current_) : PageLines();
}

void RecordingHost::Synchronize(const std::function<void()>& call) {
    // Each call runs on the calling thread under the mutex, one at a time.
    const std::lock_guard lock(mutex_);
    call();
}

void RecordingHost::SetUpProgress(const CrawlCounters& c) {
    events.push_back("setup " + std::to_string(c.AreaCount));
}

void RecordingHost::StepProgress(const CrawlCounters& c) {
    events.push_back("step " + std::to_string(c.CurrentArea));
}

void RecordingHost::ShowStatusText(const CrawlCounters& c) {
    std::string event = "status " + std::to_string(c.CurrentArea) + " " +
                        std::to_string(c.DoneCount) + "/" + std::to_string(c.TotalCount);
    // The retry part appears only while Retry is above zero. For example, area 5 with 4 of 9 done
    // on retry 2 of 3 gives "status 5 4/9 retry 2/3".
    if (c.Retry > 0) event += " retry " + std::to_string(c.Retry) + "/" + std::to_string(c.Retries);
    events.push_back(event);
    rowsAtStatus.push_back(c.RowsWritten);
    // onStatus runs last, after the event and row count are recorded, so a test that cancels here
    // still sees this status.
    if (onStatus) onStatus(c);
}

void RecordingHost::ReportEndOfRun(const RunOutcome& runOutcome) {
    events.push_back("end");
    ++endCalls;
    // Records whether the host still counted as busy when the end was reported.
    busyDuringEnd = FBusy.load();
    outcome = runOutcome;
}

// The folder name joins the process id and this object's address, so fixtures in different
// processes, or several alive at once in one process, get distinct folders.
CrawlFixture::CrawlFixture()
    : dir(std::filesystem::temp_directory_path() /
          ("kavrin-crawl-test-" + std::to_string(::getpid()) + "-" +
           std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    std::filesystem::create_directories(dir);
    settings.siteRoot = kSite;
    // A zero pause and a one-millisecond retry unit keep runs fast. Every category is ticked,
    // which ServeList relies on.
    settings.pause = std::chrono::milliseconds(0);
    settings.retryUnit = std::chrono::milliseconds(1);
    settings.outputPath = (dir / "out.csv").string();
    settings.categoryTicked.fill(true);
}

CrawlFixture::~CrawlFixture() {
    std::filesystem::remove_all(dir);
}

std::string CrawlFixture::ListUrl(int area) const {
    // The URL uses the current categoryTicked, so categories must be set before lists are served
    // for them.
    return std::string(kSite) + "/wedding/clientList/?" +
           BuildSearchQuery(area, settings.categoryTicked);
}

void CrawlFixture::ServeList(int area, const std::string& html) {
    site->pages[ListUrl(area)] = html;
}

void CrawlFixture::Crawl(std::vector<int> areas) {
    // Areas are only ticked here, never unticked, so repeated Crawl calls keep the earlier areas
    // ticked.
    for (const int area : areas)
        settings.areaTicked[static_cast<std::size_t>(area)] = true;
    {
        // The worker lives only in this block. thread points at it during the run so onStatus can
        // call Terminate, and it is cleared before the worker is destroyed.
        TMyThread worker(host, settings, std::make_unique<FakePageSource>(site));
        thread = &worker;
        worker.Start();
        worker.WaitFor();
        thread = nullptr;
    }
    std::ifstream file(settings.outputPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    rows.clear();
    const auto lines = SplitPageLines(bytes);
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(AnsiToUtf8(lines[i]));
}

std::vector<std::string> IncompleteAreas(const RunOutcome& outcome) {
    std::vector<std::string> areas;
    for (const auto& area : outcome.incompleteAreas) {
        std::string text = std::to_string(area.area);
        switch (area.reason) {
            case IncompleteArea::Reason::ListNotFetched:
                text += " list failed";
                break;
            case IncompleteArea::Reason::CountUnreadable:
                text += " unread";
                break;
            case IncompleteArea::Reason::Shortfall:
                text += " read " + std::to_string(area.read) + "/" + std::to_string(area.announced);
                break;
        }
        areas.push_back(text);
    }
    return areas;
}

std::string Row(const std::map<int, std::string>& fields) {
    std::string row;
    // Each of the 28 fields is quoted, and a field missing from the map becomes an empty pair of
    // quotes. For example, {{1, "x"}} gives "","x" followed by 26 more empty fields. Values go in
    // as given, with inner quotes not doubled.
    for (int i = 0; i < 28; ++i) {
        if (i > 0) row += ',';
        const auto field = fields.find(i);
        row += '"' + (field == fields.end() ? std::string() : field->second) + '"';
    }
    return row;
}

}  // namespace kavrin::test
