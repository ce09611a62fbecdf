/*
 * Tests ProgressDisplay's three modes. Lines writes a line for each prefecture and each retry.
 * Terminal redraws one line, starting each redraw with "\r" and ending it with an erase to the end
 * of the line, and ends the line once at Finish. Quiet writes nothing. The tests call SetUp, then
 * Step for each prefecture, Status for its counts and finally Finish. The terminal width comes
 * from a callback, and a narrow width cuts the activity first, then the prefecture's name, and the
 * counts last.
 */
#include "cli/ProgressDisplay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/TerminalWidth.h"

namespace kavrin {
namespace {

CrawlCounters Counters(int area, int done, int total) {
    CrawlCounters counters;
    // Two prefectures in all give the "/2" in each prefix.
    counters.AreaCount = 2;
    counters.CurrentArea = area;
    counters.DoneCount = done;
    counters.TotalCount = total;
    return counters;
}

// Tokyo with two venues, then Osaka cut short after one of three.
void PlayTwoPrefectures(ProgressDisplay& display) {
    display.SetUp(Counters(0, 0, 0));
    display.Step(Counters(12, 0, 0));
    // In Lines mode Tokyo's earlier 1/2 status gets no line; only its last status, 2/2, is
    // written, as the expected output shows.
    display.Status(Counters(12, 1, 2));
    display.Status(Counters(12, 2, 2));
    display.Step(Counters(26, 0, 0));
    display.Status(Counters(26, 1, 3));
    display.Finish();
}

TEST(ProgressDisplay, WritesOneLinePerPrefectureWhenNotOnATerminal) {
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Lines);
    PlayTwoPrefectures(display);
    EXPECT_EQ(out.str(),
              "[1/2] 東京都 - fetching venue information 2/2\n"
              "[2/2] 大阪府 - fetching venue information 1/3\n");
}

TEST(ProgressDisplay, RedrawsOneLineOnATerminalAndEndsIt) {
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Terminal);
    PlayTwoPrefectures(display);
    const auto text = out.str();
    // The only newline is the last character: redraws never end the line, and Finish ends it once.
    EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line, ended once
    EXPECT_NE(text.find("\r[2/2] 大阪府 - fetching venue information 1/3\x1b[K\n"),
              std::string::npos);
}

TEST(ProgressDisplay, TerminalLineIsCutToLeaveTheLastColumnFree) {
    std::ostringstream out;
    int columns = 12;
    ProgressDisplay display(out, ProgressDisplay::Mode::Terminal, [&columns] { return columns; });
    display.SetUp(Counters(0, 0, 0));
    // "[1/2] 東京都" is exactly 12 columns, so at width 12 it is cut to "[1/2] 東京" (10 columns),
    // keeping it under 12 without splitting a wide character.
    display.Step(Counters(12, 0, 0));  // "[1/2] 東京都": 12 columns
    // The width is read again at each Step, so the second line gets 40 columns and is not cut.
    columns = 40;                      // the terminal was widened
    display.Step(Counters(26, 0, 0));
    display.Finish();
    EXPECT_EQ(out.str(), "\r[1/2] 東京\x1b[K\r[2/2] 大阪府\x1b[K\n");
}

// Declared here so ShownAt's test can use it; it is defined further down.
CrawlCounters Retrying(int area, int done, int total, int retry);

// The line a terminal of the given width shows for one status.
std::string ShownAt(int columns, const CrawlCounters& status) {
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Terminal, [columns] { return columns; });
    display.SetUp(Counters(0, 0, 0));
    display.Step(Counters(12, 0, 0));
    // Clears the setup output so that only the Status redraw remains.
    out.str("");
    display.Status(status);
    const auto text = out.str();
    // The text between the leading "\r" and the erase sequence is the line as shown.
    return text.substr(1, text.find("\x1b[K") - 1);  // between "\r" and the erase
}

// A narrow terminal loses the activity first, then the prefecture's name, never the counts.
TEST(ProgressDisplay, NarrowTerminalCutsTheActivityNeverTheCounts) {
    const struct {
        int columns;
        bool retry;
        std::string shown;
    } cases[] = {
        {80, false, "[1/2] 東京都 - fetching venue information 19/250"},
        {49, false, "[1/2] 東京都 - fetching venue information 19/250"},
        {48, false, "[1/2] 東京都 - fetching venue 19/250"},
        {30, false, "[1/2] 東京都 19/250"},
        {30, true, "[1/2] 東京都 19/250 retry 1/2"},
        {16, false, "[1/2] 東 19/250"},
        {14, false, "[1/2] 19/250"},
        {10, false, "[1/2] 19/"},  // narrower than the counts: cut at the end
        {0, false, "[1/2] 東京都 - fetching venue information 19/250"},  // width unknown
    };
    for (const auto& c : cases) {
        const auto status = c.retry ? Retrying(12, 19, 250, 1) : Counters(12, 19, 250);
        const auto shown = ShownAt(c.columns, status);
        EXPECT_EQ(shown, c.shown) << c.columns << " columns";
        // Width 0 means the width is unknown and the line is not cut; every other row must be
        // narrower than its terminal.
        if (c.columns > 0) {
            EXPECT_LT(TextColumns(shown), c.columns) << c.columns << " columns";
        }
    }
}

CrawlCounters Retrying(int area, int done, int total, int retry) {
    CrawlCounters counters = Counters(area, done, total);
    counters.Retry = retry;
    // Two retries allowed give "retry 1/2".
    counters.Retries = 2;
    return counters;
}

TEST(StatusText, ShowsAPageBeingTriedAgain) {
    EXPECT_EQ(StatusText(Retrying(12, 3, 25, 1)),
              "東京都 - fetching venue information 3/25 retry 1/2");
}

// A log keeps each retry on a line of its own: a site that was slow to answer is worth knowing.
TEST(ProgressDisplay, ALogGetsALineForEachRetry) {
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Lines);
    display.SetUp(Counters(0, 0, 0));
    display.Step(Counters(12, 0, 0));
    // Each retry status gets a line of its own. The plain 0/0 status after the retries gets none,
    // and only the final 1/1 is written for the prefecture.
    display.Status(Retrying(12, 0, 0, 1));
    display.Status(Retrying(12, 0, 0, 2));
    display.Status(Counters(12, 0, 0));
    display.Status(Counters(12, 1, 1));
    display.Finish();
    EXPECT_EQ(out.str(),
              "[1/2] 東京都 - fetching venue information 0/0 retry 1/2\n"
              "[1/2] 東京都 - fetching venue information 0/0 retry 2/2\n"
              "[1/2] 東京都 - fetching venue information 1/1\n");
}

TEST(ProgressDisplay, QuietPrintsNothing) {
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Quiet);
    PlayTwoPrefectures(display);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kavrin
