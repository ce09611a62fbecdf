#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "crawl/CrawlHost.h"

namespace kavrin {

// The window's status line in its two parts: what is being done where ("東京都 - 結婚式場情報
// 取得中" in Japanese) and the counts ("3件/25件", with " 再試行 1/2" while a page is tried
// again).
struct StatusParts {
    std::string activity;
    std::string counts;
};
StatusParts StatusTextParts(const CrawlCounters& counters);

// The whole status line: "東京都 - 結婚式場情報 取得中 3件/25件".
std::string StatusText(const CrawlCounters& counters);

// Progress of a run on a stream. On a terminal one line is redrawn in place, cut so that it never
// wraps: the prefecture's name and activity are cut, the counts never are. Elsewhere (a log, a
// pipe, a dumb terminal) each prefecture gets one plain line once it is done.
class ProgressDisplay {
public:
    enum class Mode { Quiet, Terminal, Lines };

    // terminalColumns: the terminal's current width, asked at each redraw (it may be resized);
    // 0 or none: unknown, lines are not cut.
    ProgressDisplay(std::ostream& out, Mode mode, std::function<int()> terminalColumns = {});

    // Whether it shows anything: not when quiet.
    bool Shows() const { return mode_ != Mode::Quiet; }
    void SetUp(const CrawlCounters& counters);
    void Step(const CrawlCounters& counters);
    void Status(const CrawlCounters& counters);
    // Ends the progress output so that the next text starts on a line of its own.
    void Finish();

private:
    // A progress line: "[k/N]", the part that may be cut, and the counts; blanks between them.
    struct Line {
        std::string position;
        std::string activity;
        std::string counts;
    };

    std::string Position() const;  // "[k/N]"
    void Show(const Line& line, bool isRetry);
    void Redraw(const Line& line);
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
