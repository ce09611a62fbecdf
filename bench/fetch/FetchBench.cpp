// One worker fetching sample-site pages in a row, as a run does (without its pauses).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/fetch/PageFetcher.h"
#include "common/fetch/ScratchDir.h"
#include "tests/support/SampleSite.h"

namespace {

using kavrin::FetchStatus;
using kavrin::PageFetcher;

kavrin::test::SampleSite& Site() {
    static kavrin::test::SampleSite site({"--venues-per-area", "200"});
    return site;
}

std::string VenueUrl(std::int64_t n) {
    char code[16];
    std::snprintf(code, sizeof code, "kv13a%03d", static_cast<int>(n % 200));
    return Site().Root() + "/wedding/" + code + "/";
}

void CheckOk(benchmark::State& state, FetchStatus status) {
    if (status != FetchStatus::Ok) {
        state.SkipWithError("fetch failed");
    }
}

// One fetcher for the run: the connection stays open between pages.
void BM_VenuePagesKeepAlive(benchmark::State& state) {
    const kavrin::ScratchDir scratch;
    kavrin::ScratchPage page(scratch.FilePath("tmp.dat"));
    PageFetcher fetcher;
    std::int64_t n = 0;
    for (auto _ : state) {
        CheckOk(state, fetcher.DownloadToFile(VenueUrl(n++), page).status);
    }
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VenuePagesKeepAlive)->UseRealTime();

// A new fetcher per page: a new connection every time, as the original per-call handles did.
void BM_VenuePagesFreshConnection(benchmark::State& state) {
    const kavrin::ScratchDir scratch;
    kavrin::ScratchPage page(scratch.FilePath("tmp.dat"));
    std::int64_t n = 0;
    for (auto _ : state) {
        PageFetcher fetcher;
        CheckOk(state, fetcher.DownloadToFile(VenueUrl(n++), page).status);
    }
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VenuePagesFreshConnection)->UseRealTime();

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 10 MB body must stream to the file: the peak memory of the process grows by far less.
void BM_TenMegabytePage(benchmark::State& state) {
    const kavrin::ScratchDir scratch;
    kavrin::ScratchPage page(scratch.FilePath("tmp.dat"));
    const std::string url = Site().Root() + "/fault/bytes?size=10485760";
    PageFetcher fetcher;
    CheckOk(state, fetcher.DownloadToFile(Site().Root() + "/fault/bytes?size=1000", page).status);
    const long before = PeakRssKiB();
    for (auto _ : state) {
        CheckOk(state, fetcher.DownloadToFile(url, page).status);
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(page.Path())) / 1048576.0;
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(PeakRssKiB() - before);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
    state.SetBytesProcessed(state.iterations() * 10485760);
}
BENCHMARK(BM_TenMegabytePage)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
