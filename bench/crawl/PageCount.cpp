// crawl_page_count: runs the engine once with no pause and counts the pages it fetched, by
// kind, so that the pauses of a timed run of the same selection can be counted honestly.
//
//   crawl_page_count --site-root URL --area LIST
//
// Prints one line: rows=R list_pages=L venue_pages=V access_pages=A pauses=P, where P = V + A
// (the engine pauses after each venue page and each access page, never after a list).
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <unistd.h>

#include "bench/crawl/BenchHost.h"
#include "cli/CliOptions.h"
#include "crawl/HttpPageSource.h"
#include "crawl/TMyThread.h"

namespace {

struct PageCounts {
    long list = 0;
    long venue = 0;
    long access = 0;
};

// Fetches over HTTP as a run does, and counts each fetch by the kind of page its URL names.
class CountingPageSource : public kavrin::PageSource {
public:
    CountingPageSource(const kavrin::FetchLimits& limits, PageCounts& counts)
        : http_(limits, neverTerminated_), counts_(counts) {}

    kavrin::FetchOutcome Download(const std::string& url) override {
        const std::string_view path(url);
        if (path.find("/clientList/") != std::string_view::npos)
            ++counts_.list;
        else if (path.ends_with("/access/"))
            ++counts_.access;
        else
            ++counts_.venue;
        return http_.Download(url);
    }
    kavrin::PageLines LoadLines() override { return http_.LoadLines(); }
    void RemovePage() override { http_.RemovePage(); }

private:
    std::atomic<bool> neverTerminated_{false};
    kavrin::HttpPageSource http_;
    PageCounts& counts_;
};

int Usage() {
    std::fputs("usage: crawl_page_count --site-root URL --area LIST\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string_view(argv[1]) != "--site-root" ||
        std::string_view(argv[3]) != "--area")
        return Usage();
    const auto siteRoot = kavrin::ValidSiteRoot(argv[2]);
    const auto areas = kavrin::ParseAreaList(argv[4]);
    if (!siteRoot || std::holds_alternative<kavrin::UsageError>(areas)) return Usage();

    kavrin::CrawlSettings settings;
    settings.areaTicked = std::get<kavrin::AreaSelection>(areas);
    settings.categoryTicked.fill(true);
    settings.siteRoot = *siteRoot;
    settings.pause = std::chrono::milliseconds(0);
    settings.outputPath = (std::filesystem::temp_directory_path() /
                           ("kavrin-page-count-" + std::to_string(::getpid()) + ".csv"))
                              .string();

    PageCounts counts;
    kavrin::bench::QuietHost host;
    {
        kavrin::TMyThread worker(
            host, settings, std::make_unique<CountingPageSource>(settings.fetchLimits, counts));
        worker.Start();
        worker.WaitFor();
    }
    std::filesystem::remove(settings.outputPath);
    if (!kavrin::bench::RanCleanly(host.outcome)) {
        std::fputs("crawl_page_count: the run did not end cleanly\n", stderr);
        return 1;
    }
    std::printf("rows=%lld list_pages=%ld venue_pages=%ld access_pages=%ld pauses=%ld\n",
                static_cast<long long>(host.outcome.rowsWritten), counts.list, counts.venue,
                counts.access, counts.venue + counts.access);
    return 0;
}
