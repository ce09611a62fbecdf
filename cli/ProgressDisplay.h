#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "crawl/CrawlHost.h"

namespace kavrin {

// The window's status line, "東京都 - 結婚式場情報 取得中 3件/25件" in Japanese, and
// " 再試行 1/2" while a page is tried again.
std::string StatusText(const CrawlCounters& counters);

// Progress of a run on a stream. On a terminal one line is redrawn in place, cut so that it never
// wraps; elsewhere (a log, a pipe, a dumb terminal) each prefecture gets one plain line once it is
// done.
class ProgressDisplay {
public:
    enum class Mode { Quiet, Terminal, Lines };

    // terminalColumns: the terminal's current width, asked at each redraw (it may be resized);
    // 0 or none: unknown, lines are not cut.
    ProgressDisplay(std::ostream& out, Mode mode, std::function<int()> terminalColumns = {});

    void SetUp(const CrawlCounters& counters);
    void Step(const CrawlCounters& counters);
    void Status(const CrawlCounters& counters);
    // Ends the progress output so that the next text starts on a line of its own.
    void Finish();

private:
    std::string Prefix() const;  // "[k/N] "
    void Redraw(const std::string& line);
    void FlushPendingLine();

    std::ostream& out_;
    const Mode mode_;
    const std::function<int()> terminalColumns_;
    int areaCount_ = 0;
    int areasStarted_ = 0;
    std::string pendingLine_;  // Lines mode: the current prefecture's last state
    bool lineDrawn_ = false;   // Terminal mode: the cursor stands at the end of our line
};

}  // namespace kavrin
