// Throughput of the line cleaning the page readers do on every line they take a value from.
// The page is a result list of 134 venues as the sample site serves it (60,247 bytes of
// UTF-8 HTML: markup with Japanese names, areas and tags), read from the stored fixture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text/LineTerms.h"
#include "common/text/PageLines.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8ToAnsi.h"

namespace {

const std::string& PageBytes() {
    static const std::string bytes = [] {
        std::ifstream file(KAVRIN_BENCH_PAGE, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " KAVRIN_BENCH_PAGE);
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = [] {
        const kavrin::PageLines page = kavrin::SplitPageLines(PageBytes());
        return std::vector<std::string>(page.begin(), page.end());
    }();
    return lines;
}

// Each stage's input as the pipeline hands it over, so a stage is timed on what it really gets.
std::vector<std::string> Mapped(const std::vector<std::string>& lines,
                                std::string (*stage)(std::string_view)) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(stage(line));
    return out;
}

std::string TrimCopy(std::string_view s) {
    return kavrin::Trim(s);
}

// Bytes processed are always the whole page's, so the stages' MB/s add up like the pipeline's.
template <typename Stage>
void RunOverLines(benchmark::State& state, const std::vector<std::string>& lines, Stage stage) {
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(stage(line));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PageBytes().size()));
    state.counters["lines"] = static_cast<double>(lines.size());
}

// The whole pipeline over every line of the page.
void BM_CleanedLinePage(benchmark::State& state) {
    RunOverLines(state, Lines(), [](const std::string& line) { return kavrin::CleanedLine(line); });
}
BENCHMARK(BM_CleanedLinePage);

// Splitting the page into lines, as the page source does before any reader runs.
void BM_SplitPageLines(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kavrin::SplitPageLines(PageBytes()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PageBytes().size()));
}
BENCHMARK(BM_SplitPageLines);

// Splitting the page and reading its lines back the way the page readers do: each line in
// order, and after every eighth (a label) the two lines that follow it (its values).
void BM_SplitAndReadPageLines(benchmark::State& state) {
    for (auto _ : state) {
        const kavrin::PageLines lines = kavrin::SplitPageLines(PageBytes());
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bytes += lines[i].size();
            if (i % 8 == 0 && i + 2 < lines.size())
                bytes += lines[i + 1].size() + lines[i + 2].size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PageBytes().size()));
}
BENCHMARK(BM_SplitAndReadPageLines);

void BM_StageTrim(benchmark::State& state) {
    RunOverLines(state, Lines(), [](const std::string& line) { return kavrin::Trim(line); });
}
BENCHMARK(BM_StageTrim);

void BM_StageUtf8ToAnsi(benchmark::State& state) {
    static const std::vector<std::string> trimmed = Mapped(Lines(), TrimCopy);
    RunOverLines(state, trimmed, [](const std::string& line) { return kavrin::Utf8ToAnsi(line); });
}
BENCHMARK(BM_StageUtf8ToAnsi);

void BM_StageStripTags(benchmark::State& state) {
    static const std::vector<std::string> converted =
        Mapped(Mapped(Lines(), TrimCopy), kavrin::Utf8ToAnsi);
    RunOverLines(state, converted, [](const std::string& line) { return kavrin::StripTags(line); });
}
BENCHMARK(BM_StageStripTags);

}  // namespace

BENCHMARK_MAIN();
