// The run record's own cost: the bytes and time of recording one venue (its line written and
// synced), and the comparison of two whole-country runs of 50,000 venues each, read from their
// records (peak memory: scripts/bench record).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/text/Utf8ToSjisText.h"
#include "crawl/changes/ChangeFinder.h"
#include "crawl/changes/ChangesFile.h"
#include "crawl/changes/RecordBase.h"
#include "crawl/record/RecordFolder.h"
#include "crawl/record/RunRecordReader.h"
#include "crawl/record/RunRecordWriter.h"

namespace {

using namespace kavrin;

// A venue page's row as the sample site's pages give it.
VenueFields TypicalFields() {
    const char* values[kVenueFieldCount] = {"kv13a003",
                                            "エテルナ Lovers' Chapel",
                                            "銀座郊外",
                                            "ホテル",
                                            "銀座郊外で叶える、ふたりらしいウエディング。",
                                            "教会式",
                                            "&yen;24,000～&yen;34,000（税・サ込）",
                                            "&yen;2,500～",
                                            "着席130名（立食170名）",
                                            "---",
                                            "チャペル・披露宴会場4室    控室・更衣室あり",
                                            "あり（提携ホテル）",
                                            "可（～50名）",
                                            "---",
                                            "現金・クレジットカード",
                                            "ペット同伴可?",
                                            "東京都中央区港町3丁目12-1",
                                            "JR銀座駅より徒歩１分 車：高速道路ICより約８分",
                                            "0120-517-636",
                                            "03-3187-4255",
                                            "平日 11:00～19:00 土日祝 9:00～20:00",
                                            "10:00～20:00／火曜定休",
                                            "10:00～22:00",
                                            "専属ウエディングプランナー",
                                            "要予約",
                                            "あり（１０台）",
                                            "",
                                            "https://venues.example.jp/wedding/kv13a003/"};
    VenueFields fields;
    for (std::size_t i = 0; i < kVenueFieldCount; ++i)
        fields[i] = Utf8ToSjisText(values[i]);
    return fields;
}

VenueRow Row(int area, int index, int priceBump = 0) {
    static const VenueFields typical = TypicalFields();
    VenueRow row;
    row.area = area;
    row.code = "kv" + std::to_string(area + 1) + "a" + std::to_string(index);
    row.fields = typical;
    row.fields[kFieldCode] = SjisText(row.code);
    row.fields[6] = Utf8ToSjisText("&yen;" + std::to_string(20000 + index % 50 * 1000 + priceBump) +
                                   "～（税・サ込）");
    row.fields[kFieldPageUrl] = SjisText("https://venues.example.jp/wedding/" + row.code + "/");
    return row;
}

std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("kavrin-record-bench-" + std::to_string(::getpid()) + "-" + name);
}

// Recording one venue: its line formatted (fields to UTF-8, checked to come back) and written
// with an fdatasync, on the disk the records live on.
void BM_RecordVenue(benchmark::State& state) {
    const auto path = Scratch("venue.jsonl");
    RunRecordWriter writer(
        UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)), 0);
    int index = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const VenueRow row = Row(12, index++);
        if (!writer.Append(row)) state.SkipWithError("the record could not be written");
        bytes += static_cast<std::int64_t>(FormatRecordLine(row).size());
    }
    std::filesystem::remove(path);
    state.counters["bytes_per_venue"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordVenue)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

constexpr int kAreas = 47;
constexpr int kVenuesPerArea = 1064;  // 50,008 venues

// A prefecture's rows in a whole-country run. The later run drops one venue in 200, adds one
// in 200 and changes the price of one in 100.
std::vector<VenueRow> AreaRows(int area, bool later) {
    std::vector<VenueRow> rows;
    for (int index = 0; index < kVenuesPerArea; ++index) {
        const int n = area * kVenuesPerArea + index;
        if (later && n % 200 == 7) continue;
        rows.push_back(Row(area, index, later && n % 100 == 3 ? 500 : 0));
        if (later && n % 200 == 11) rows.push_back(Row(area, index + kVenuesPerArea));
    }
    return rows;
}

RecordedSettings RunSettings() {
    RecordedSettings settings;
    settings.siteRoot = "https://venues.example.jp";
    settings.outputPath = "/home/user/venues.csv";
    for (int area = 0; area < kAreas; ++area)
        settings.areas.push_back(area);
    settings.categories = {0, 1, 2, 3};
    return settings;
}

// A whole-country run's record: every venue of every prefecture. Written at once, unsynced.
void WriteRun(const std::filesystem::path& path) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    WriteAll(fd.Get(), FormatRecordLine(RunSettings()));
    for (int area = 0; area < kAreas; ++area) {
        const std::vector<VenueRow> rows = AreaRows(area, false);
        ListOutcome list{area, ListResult::Read, static_cast<std::int32_t>(rows.size()), {}};
        for (const VenueRow& row : rows)
            list.entries.push_back({row.code, row.kind, SjisText("/wedding/" + row.code + "/")});
        std::string text = FormatRecordLine(list);
        for (const VenueRow& row : rows)
            text += FormatRecordLine(row);
        text += FormatRecordLine(AreaDone{area});
        WriteAll(fd.Get(), text);
    }
    WriteAll(fd.Get(), FormatRecordLine(RunEnd{true}));
}

UniqueFd OpenRecord(const std::filesystem::path& path) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// What comparing adds to a whole-country run: the earlier run's record read and checked when
// the run starts, each of the later run's 50,000 rows compared as it is written (with the line
// its record has just been given), the earlier venues not met named at the end and the changes
// file's text made. Making the rows and their lines is not timed: the run does that anyway.
void BM_CompareRuns50k(benchmark::State& state) {
    const auto earlierPath = Scratch("earlier.jsonl");
    WriteRun(earlierPath);
    std::size_t changes = 0;
    for (auto _ : state) {
        RecordRead earlier = RunRecordReader::Read(OpenRecord(earlierPath));
        if (!earlier.run) {
            state.SkipWithError("the record did not read");
            break;
        }
        const RecordBase base(std::move(*earlier.run), ValueForm::ShiftJisCsv);
        ChangeFinder finder(base, RunSettings().areas, ValueForm::ShiftJisCsv);
        for (int area = 0; area < kAreas; ++area) {
            state.PauseTiming();
            const std::vector<VenueRow> rows = AreaRows(area, true);
            std::vector<std::string> lines;
            for (const VenueRow& row : rows) {
                lines.push_back(FormatRecordLine(row));
                lines.back().pop_back();  // its line feed
            }
            state.ResumeTiming();
            for (std::size_t i = 0; i < rows.size(); ++i)
                benchmark::DoNotOptimize(finder.AddVenue(rows[i], lines[i]).size());
        }
        finder.Finish([](int) { return true; });
        const std::string text = ChangesFileText(finder.Changes(), CsvEncoding::ShiftJis);
        benchmark::DoNotOptimize(text.data());
        changes = finder.Changes().size();
    }
    state.counters["changes"] = static_cast<double>(changes);
    state.counters["record_MB"] =
        static_cast<double>(std::filesystem::file_size(earlierPath)) / 1e6;
    std::filesystem::remove(earlierPath);
}
BENCHMARK(BM_CompareRuns50k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
