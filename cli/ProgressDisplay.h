#pragma once

#include <ostream>
#include <string>

#include "crawl/CrawlHost.h"

namespace kavrin {

// The window's status line: "東京都 - 結婚式場情報 取得中 3件/25件", and " 再試行 1/2" while a
// page is tried again.
std::string StatusText(const CrawlCounters& counters);

// Progress of a run on a stream. On a terminal one line is redrawn in place; elsewhere
// (a log, a pipe) each prefecture gets one plain line once it is done.
class ProgressDisplay {
public:
    enum class Mode { Quiet, Terminal, Lines };

    ProgressDisplay(std::ostream& out, Mode mode);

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
    int areaCount_ = 0;
    int areasStarted_ = 0;
    std::string pendingLine_;  // Lines mode: the current prefecture's last state
    bool lineDrawn_ = false;   // Terminal mode: the cursor stands at the end of our line
};

}  // namespace kavrin
