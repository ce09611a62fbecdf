// Engine time per venue with no pause: a real run over HTTP against the sample site on
// loopback (result list, venue pages, access pages, CSV file), divided by the rows written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/crawl/BenchHost.h"
#include "crawl/CrawlSettings.h"
#include "crawl/OutputFileName.h"
#include "crawl/TMyThread.h"
#include "tests/support/SampleSite.h"

namespace {

constexpr int kVenuesPerArea = 100;
constexpr std::size_t kTokyo = 12;  // list index of prefecture 13

kavrin::test::SampleSite& Site() {
    // The sample site starts on the first call and is shared by both benchmarks. It serves 100
    // venues per area.
    static kavrin::test::SampleSite site({"--venues-per-area", std::to_string(kVenuesPerArea)});
    return site;
}

// The process id keeps concurrent benchmark processes from sharing one file. The extension follows
// the format.
std::filesystem::path OutputPath(kavrin::OutputFormat format) {
    return std::filesystem::temp_directory_path() /
           ("kavrin-crawl-bench-" + std::to_string(::getpid()) +
            std::string(kavrin::ExtensionOf(format)));
}

// Only the one area is ticked, with every category. A zero pause leaves only the engine's own time
// in the measurement.
kavrin::CrawlSettings OneAreaSettings(std::size_t area, kavrin::OutputFormat format) {
    kavrin::CrawlSettings settings;
    settings.format = format;
    settings.areaTicked[area] = true;
    settings.categoryTicked.fill(true);
    settings.outputPath = OutputPath(format).string();
    settings.siteRoot = Site().Root();
    settings.pause = std::chrono::milliseconds(0);
    return settings;
}

// One whole run, as the window or the command starts it; returns the rows written.
std::int64_t CrawlOnce(benchmark::State& state, const kavrin::CrawlSettings& settings) {
    kavrin::bench::QuietHost host;
    {
        // The block ends the worker's lifetime before host.outcome is read.
        kavrin::TMyThread worker(host, settings);
        worker.Start();
        worker.WaitFor();
    }
    // A failed run skips the benchmark and adds no rows.
    if (!kavrin::bench::RanCleanly(host.outcome)) {
        state.SkipWithError("the run did not end cleanly");
        return 0;
    }
    return host.outcome.rowsWritten;
}

void BM_CrawlOneArea(benchmark::State& state, kavrin::OutputFormat format) {
    const kavrin::CrawlSettings settings = OneAreaSettings(kTokyo, format);
    std::int64_t rows = 0;
    // One clock spans every iteration, so ms_per_venue is total wall time over total rows. For
    // example, 3 runs of 100 rows in 1500 ms give venues_per_run 100 and ms_per_venue 5.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        rows += CrawlOnce(state, settings);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    // Every run writes the same path, so the file is removed once.
    std::filesystem::remove(settings.outputPath);
    // With no rows, setting no counters avoids dividing by zero.
    if (rows == 0) return;
    state.SetItemsProcessed(rows);
    state.counters["venues_per_run"] =
        static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["ms_per_venue"] = elapsed.count() / static_cast<double>(rows);
}
// Real time is reported because the crawl runs on the worker thread, not the benchmark's.
BENCHMARK_CAPTURE(BM_CrawlOneArea, csv, kavrin::OutputFormat::Csv)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_CrawlOneArea, workbook, kavrin::OutputFormat::Workbook)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
