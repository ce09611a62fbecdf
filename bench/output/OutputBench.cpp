// Time per row of the two output formats, each writing 5,000 venue rows into a fresh file
// (the workbook put together at its end, as a run does), divided by the rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/output/SyntheticRows.h"
#include "crawl/CsvWriter.h"
#include "crawl/WorkbookWriter.h"

namespace {

constexpr std::size_t kRows = 5000;

std::filesystem::path OutputPath(const char* extension) {
    return std::filesystem::temp_directory_path() /
           ("kavrin-output-bench-" + std::to_string(::getpid()) + extension);
}

void BM_WorkbookRows(benchmark::State& state) {
    const auto path = OutputPath(".xlsx");
    for (auto _ : state) {
        kavrin::WorkbookWriter writer(path.string());
        writer.WriteHeader();
        for (std::size_t i = 0; i < kRows; ++i)
            writer.WriteRow(kavrin::bench::SyntheticCells(i));
        if (!writer.Close()) state.SkipWithError("the workbook could not be written");
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(kRows * state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    std::filesystem::remove(path);
}
BENCHMARK(BM_WorkbookRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvRows(benchmark::State& state) {
    const auto path = OutputPath(".csv");
    for (auto _ : state) {
        kavrin::CsvWriter writer(path.string(), kavrin::CsvEncoding::ShiftJis);
        writer.WriteHeader();
        for (std::size_t i = 0; i < kRows; ++i)
            writer.WriteRow(kavrin::bench::SyntheticFields(i), kavrin::RowKind::Venue);
        if (!writer.Close()) state.SkipWithError("the CSV file could not be written");
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(kRows * state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    std::filesystem::remove(path);
}
BENCHMARK(BM_CsvRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
