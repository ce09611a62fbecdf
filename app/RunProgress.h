#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "crawl/CrawlHost.h"

namespace kavrin {

// Where a whole run stands, for the progress bar's text: prefectures done of those ticked, rows
// written so far, the time since the start and, once there is enough to go by, the time left
// ("3/47 都道府県・27件・経過 1:20・残り約 9分"). It follows the worker's progress calls.
class RunProgress {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunProgress(Clock::time_point started) : started_(started) {}

    void SetUp(const CrawlCounters& counters);
    void Step(const CrawlCounters& counters);  // a prefecture begins
    void Status(const CrawlCounters& counters);
    // The run has ended: the text stands still at its end, every prefecture counted when the
    // run reached its end, while the end-of-run messages are read.
    void Finish(Clock::time_point ended, bool reachedEnd);

    std::chrono::seconds Elapsed(Clock::time_point now) const;
    // Nothing until a prefecture is done or a twentieth of the run, and some seconds have
    // passed: an estimate from less would jump about.
    std::optional<std::chrono::seconds> TimeLeft(Clock::time_point now) const;
    QString Text(Clock::time_point now) const;

private:
    int AreasDone() const {
        if (reachedEnd_) return areaCount_;
        return areasStarted_ > 0 ? areasStarted_ - 1 : 0;
    }
    // The part of the run done, 0 to 1: whole prefectures, and the venues handled of the one
    // under way. Prefectures differ in size; the estimate says "about".
    double Fraction() const;

    Clock::time_point started_;
    int areaCount_ = 0;
    int areasStarted_ = 0;
    int doneInArea_ = 0;
    int totalInArea_ = 0;
    int rows_ = 0;
    std::optional<Clock::time_point> ended_;
    bool reachedEnd_ = false;
};

}  // namespace kavrin
