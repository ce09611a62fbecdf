// Time per row of the two output formats, each writing 5,000 venue rows through the engine's
// output (fields as the readers give them, the workbook put together at its end), divided by
// the rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/output/SyntheticRows.h"

namespace {

constexpr std::size_t kRows = 5000;

void BM_OutputRows(benchmark::State& state, kavrin::OutputFormat format) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kavrin-output-bench-" + std::to_string(::getpid()) +
                       std::string(kavrin::ExtensionOf(format)));
    for (auto _ : state) {
        if (!kavrin::bench::WriteRows(format, path.string(), kRows))
            state.SkipWithError("the output could not be written");
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(kRows * state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_OutputRows, workbook, kavrin::OutputFormat::Workbook)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OutputRows, csv, kavrin::OutputFormat::Csv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
