// The reader routines over one huge line, at growing lengths: each must stay linear in the
// line's length (see the fitted complexity), so that no single line can hold up a cancel.
// The lines are the worst each routine may meet: characters code page 932 cannot hold, a
// tag opened on every character, a pattern or delimiter at every other character.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/HalfWidthDigits.h"
#include "common/text/LineTerms.h"
#include "common/text/ShiftJis.h"
#include "common/text/SplitText.h"
#include "common/text/StringOps.h"
#include "common/text/StripTags.h"
#include "common/text/Utf8ToAnsi.h"

namespace {

// unit repeated up to at least bytes bytes.
std::string Repeated(std::string_view unit, std::int64_t bytes) {
    std::string line;
    line.reserve(static_cast<std::size_t>(bytes) + unit.size());
    while (static_cast<std::int64_t>(line.size()) < bytes)
        line += unit;
    return line;
}

template <typename Routine>
void RunOverLine(benchmark::State& state, std::string_view unit, Routine routine) {
    const std::string line = Repeated(unit, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(routine(line));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
    state.SetComplexityN(static_cast<std::int64_t>(line.size()));
}

void HugeLine(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity()->Unit(benchmark::kMillisecond);
}

// é (U+00E9): one '?' each.
void BM_HugeLineUtf8ToAnsiUnconvertible(benchmark::State& state) {
    RunOverLine(state, "\xC3\xA9", [](std::string_view s) { return kavrin::Utf8ToAnsi(s); });
}
BENCHMARK(BM_HugeLineUtf8ToAnsiUnconvertible)->Apply(HugeLine);

// é and a kanji in turn: a skip before every character that converts.
void BM_HugeLineUtf8ToAnsiMixed(benchmark::State& state) {
    RunOverLine(state, "\xC3\xA9\xE6\x9D\xB1",
                [](std::string_view s) { return kavrin::Utf8ToAnsi(s); });
}
BENCHMARK(BM_HugeLineUtf8ToAnsiMixed)->Apply(HugeLine);

// 0x82 0x40 is a pair code page 932 does not define: one '?' each.
// Every character from U+0100 to U+FFFF in turn (surrogates left out): more distinct
// characters to skip than the converter remembers.
std::string EveryCharacter() {
    std::string text;
    for (char32_t c = 0x100; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
        } else {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

void BM_HugeLineUtf8ToAnsiEveryCharacter(benchmark::State& state) {
    RunOverLine(state, EveryCharacter(), [](std::string_view s) { return kavrin::Utf8ToAnsi(s); });
}
BENCHMARK(BM_HugeLineUtf8ToAnsiEveryCharacter)->Apply(HugeLine);

void BM_HugeLineAnsiToUtf8Undefined(benchmark::State& state) {
    RunOverLine(state, "\x82\x40", [](std::string_view s) { return kavrin::AnsiToUtf8(s); });
}
BENCHMARK(BM_HugeLineAnsiToUtf8Undefined)->Apply(HugeLine);

void BM_HugeLineCleanedLine(benchmark::State& state) {
    RunOverLine(state, "\xC3\xA9", [](std::string_view s) { return kavrin::CleanedLine(s); });
}
BENCHMARK(BM_HugeLineCleanedLine)->Apply(HugeLine);

// The longest page line there can be: 16 MiB of é through the whole cleaning.
void BM_HugeLineCleanedLine16MiB(benchmark::State& state) {
    RunOverLine(state, "\xC3\xA9", [](std::string_view s) { return kavrin::CleanedLine(s); });
}
BENCHMARK(BM_HugeLineCleanedLine16MiB)->Arg(16 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HugeLineStripTagsUnclosed(benchmark::State& state) {
    RunOverLine(state, "<a", [](std::string_view s) { return kavrin::StripTags(s); });
}
BENCHMARK(BM_HugeLineStripTagsUnclosed)->Apply(HugeLine);

void BM_HugeLineStripTagsClosed(benchmark::State& state) {
    RunOverLine(state, "<a>b", [](std::string_view s) { return kavrin::StripTags(s); });
}
BENCHMARK(BM_HugeLineStripTagsClosed)->Apply(HugeLine);

void BM_HugeLineStringReplace(benchmark::State& state) {
    RunOverLine(state, "&nbsp;\x93\x8C",
                [](std::string_view s) { return kavrin::StringReplace(s, "&NBSP;", " "); });
}
BENCHMARK(BM_HugeLineStringReplace)->Apply(HugeLine);

// No match: the whole line is walked character by character.
void BM_HugeLinePosMissing(benchmark::State& state) {
    RunOverLine(state,
                "\x93\x8C"
                "a",
                [](std::string_view s) { return kavrin::Pos("\x81\x5E", s); });
}
BENCHMARK(BM_HugeLinePosMissing)->Apply(HugeLine);

void BM_HugeLineSplitText(benchmark::State& state) {
    RunOverLine(state, "a/", [](std::string_view s) {
        std::vector<std::string> pieces;
        kavrin::SplitText(s, "/", pieces);
        return pieces.size();
    });
}
BENCHMARK(BM_HugeLineSplitText)->Apply(HugeLine);

void BM_HugeLineToHalfWidthDigits(benchmark::State& state) {
    RunOverLine(state, "\x82\x50\x81\x7C",
                [](std::string_view s) { return kavrin::ToHalfWidthDigits(s); });
}
BENCHMARK(BM_HugeLineToHalfWidthDigits)->Apply(HugeLine);

void BM_HugeLineTrimBlanks(benchmark::State& state) {
    RunOverLine(state, " ", [](std::string_view s) { return kavrin::Trim(s); });
}
BENCHMARK(BM_HugeLineTrimBlanks)->Apply(HugeLine);

}  // namespace
