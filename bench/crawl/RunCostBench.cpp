// The run's own cost: CPU time of a whole kavrin-crawl run per venue with no pause, over 600
// sample-site venues on loopback (6 prefectures of 100). This is what a run adds beside the
// pause it makes anyway. The command's user and system time come from wait4, so the sample
// site's own work is not counted. Every measured run follows an unmeasured one in the same
// folder, as a monthly re-run follows the last: with its record (synced once per venue) and
// the comparison with the last run; then without a record, which shows what the record costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kavrin::test::ChildProcess;

constexpr int kVenuesPerArea = 100;

kavrin::test::SampleSite& Site() {
    static kavrin::test::SampleSite site({"--venues-per-area", std::to_string(kVenuesPerArea)});
    return site;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Rows of the CSV file a run wrote: its CR LF line ends, less the header's.
long RowsOf(const fs::path& csv) {
    const std::string bytes = kavrin::test::ReadBytes(csv);
    long lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2))
        ++lines;
    return lines - 1;
}

enum class Record { Kept, None };

void BM_RunCost(benchmark::State& state, Record record) {
    const kavrin::test::TempFolder folder;
    // The run's settings and records are its own, never the user's.
    const kavrin::test::ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "config").c_str());
    const kavrin::test::ScopedEnvironment records("XDG_STATE_HOME", (folder / "state").c_str());
    if (record == Record::None) {
        // A records folder that others may enter is not used: the run keeps no record.
        fs::create_directories(folder / "state" / "kavrin");
        fs::permissions(folder / "state" / "kavrin", fs::perms::all);
    }
    const std::vector<std::string> args{"--area",     "1,2,3,4,5,6", "--category",  "all",
                                        "--delay-ms", "0",           "--site-root", Site().Root(),
                                        "--output",   "run.csv",     "--quiet"};
    const auto runOnce = [&](rusage* usage) {
        ChildProcess run(KAVRIN_CRAWL_EXE, args, folder.Path());
        return run.Wait(usage);
    };
    if (runOnce(nullptr) != 0) {
        state.SkipWithError("kavrin-crawl did not end with status 0");
        return;
    }
    double user = 0;
    double system = 0;
    long venues = 0;
    for (auto _ : state) {
        rusage usage{};
        if (runOnce(&usage) != 0) {
            state.SkipWithError("kavrin-crawl did not end with status 0");
            return;
        }
        user += Seconds(usage.ru_utime);
        system += Seconds(usage.ru_stime);
        state.SetIterationTime(Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
        venues += RowsOf(folder / "run.csv");
    }
    if (venues <= 0) return;
    const double perVenue = 1000.0 / static_cast<double>(venues);
    state.counters["venues_per_run"] =
        static_cast<double>(venues) / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_venue"] = (user + system) * perVenue;
    state.counters["user_ms_per_venue"] = user * perVenue;
    state.counters["sys_ms_per_venue"] = system * perVenue;
}

// A run takes seconds: each repetition is one run, in a folder of its own.
void OneRunPerRepetition(benchmark::internal::Benchmark* runs) {
    runs->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(8)
        ->ReportAggregatesOnly(true);
}
BENCHMARK_CAPTURE(BM_RunCost, with_record, Record::Kept)->Apply(OneRunPerRepetition);
BENCHMARK_CAPTURE(BM_RunCost, without_record, Record::None)->Apply(OneRunPerRepetition);

}  // namespace

BENCHMARK_MAIN();
