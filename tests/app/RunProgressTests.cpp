// The progress bar's text of a whole run, and the times the window shows.

#include <gtest/gtest.h>

#include "app/DurationText.h"
#include "app/RunProgress.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

using std::chrono::seconds;

TEST(Times, AreWrittenAsAPersonReadsThem) {
    const struct {
        long long seconds;
        const char* clock;
        const char* taken;
        const char* left;
    } cases[] = {
        {0, "0:00", "0秒", "1分未満"},
        {59, "0:59", "59秒", "1分未満"},
        {89, "1:29", "1分29秒", "約 1分"},
        {91, "1:31", "1分31秒", "約 2分"},
        {540, "9:00", "9分0秒", "約 9分"},
        {3723, "1:02:03", "1時間2分3秒", "約 1時間2分"},
        {36000, "10:00:00", "10時間0分0秒", "約 10時間0分"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockText(seconds{c.seconds}), QString::fromUtf8(c.clock)) << c.seconds;
        EXPECT_EQ(DurationText(seconds{c.seconds}), QString::fromUtf8(c.taken)) << c.seconds;
        EXPECT_EQ(TimeLeftText(seconds{c.seconds}), QString::fromUtf8(c.left)) << c.seconds;
    }
}

CrawlCounters Counters(int areas, int done, int total, int rows) {
    CrawlCounters counters;
    counters.AreaCount = areas;
    counters.DoneCount = done;
    counters.TotalCount = total;
    counters.RowsWritten = rows;
    return counters;
}

// A run of areas prefectures at its started-th, with done of total venues handled there.
RunProgress RunAt(RunProgress::Clock::time_point start, int areas, int started, int done, int total,
                  int rows) {
    RunProgress progress(start);
    progress.SetUp(Counters(areas, 0, 0, 0));
    for (int i = 0; i < started; ++i)
        progress.Step(Counters(areas, 0, 0, rows));
    progress.Status(Counters(areas, done, total, rows));
    return progress;
}

TEST(RunProgressText, CountsWholePrefecturesRowsAndTimeAndEstimatesOnceThereIsEnough) {
    const auto start = RunProgress::Clock::time_point{} + std::chrono::hours{1};
    const struct {
        int areas, started, done, total, rows;
        long long at;
        const char* text;
    } cases[] = {
        // Two of 47 done in 80 s: 45 more at that pace.
        {47, 3, 0, 25, 27, 80, "2/47 都道府県・27件・経過 1:20・残り約 30分"},
        // One prefecture, half its venues in a minute.
        {1, 1, 50, 100, 50, 60, "0/1 都道府県・50件・経過 1:00・残り約 1分"},
        // Too little of the run to go by, or too little time.
        {1, 1, 1, 100, 1, 30, "0/1 都道府県・1件・経過 0:30"},
        {3, 2, 0, 0, 4, 9, "1/3 都道府県・4件・経過 0:09"},
        // The last venue of the last prefecture: nothing is left.
        {2, 2, 10, 10, 20, 100, "1/2 都道府県・20件・経過 1:40・残り1分未満"},
    };
    for (const auto& c : cases) {
        const RunProgress progress = RunAt(start, c.areas, c.started, c.done, c.total, c.rows);
        EXPECT_EQ(progress.Text(start + seconds{c.at}), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(RunProgressText, ANewPrefectureStartsItsOwnCounts) {
    const auto start = RunProgress::Clock::time_point{} + std::chrono::hours{1};
    RunProgress progress = RunAt(start, 2, 1, 10, 10, 10);
    progress.Step(Counters(2, 0, 0, 10));  // the second begins; its list is not read yet
    EXPECT_EQ(progress.Text(start + seconds{70}),
              QString::fromUtf8("1/2 都道府県・10件・経過 1:10・残り約 1分"));
}

// While the end-of-run messages are open the text stands still: a run that reached its end
// has every prefecture done, a stopped one says where it stopped.
TEST(RunProgressText, StandsStillAtTheRunsEnd) {
    const auto start = RunProgress::Clock::time_point{} + std::chrono::hours{1};
    RunProgress complete = RunAt(start, 3, 3, 12, 12, 36);
    complete.Finish(start + seconds{13}, true);
    EXPECT_EQ(complete.Text(start + seconds{60}),
              QString::fromUtf8("3/3 都道府県・36件・経過 0:13"));

    RunProgress stopped = RunAt(start, 3, 2, 4, 11, 15);
    stopped.Finish(start + seconds{12}, false);
    EXPECT_EQ(stopped.Text(start + seconds{60}),
              QString::fromUtf8("1/3 都道府県・15件・経過 0:12"));
}

}  // namespace
}  // namespace kavrin::test
