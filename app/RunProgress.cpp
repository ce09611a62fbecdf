/*
 * Keeps a run's progress counters as the worker reports them and turns them into the progress
 * bar's line. SetUp takes the area count, each Step starts the next area and clears its venue
 * counts, Status refreshes the venue counts and rows written, and Finish stops the clock.
 * Fraction, TimeLeft and Text only read this state.
 */
#include "app/RunProgress.h"

#include <algorithm>

#include "app/DurationText.h"
#include "app/WindowTexts.h"

namespace kavrin {

namespace {

constexpr std::chrono::seconds kLeastTimeToEstimate{10};
constexpr double kLeastFractionToEstimate = 0.05;

}  // namespace

void RunProgress::SetUp(const CrawlCounters& counters) {
    // A negative count is taken as zero, so Fraction returns 0 instead of dividing by it.
    areaCount_ = std::max(counters.AreaCount, 0);
    areasStarted_ = 0;
}

void RunProgress::Step(const CrawlCounters&) {
    ++areasStarted_;
    // The previous area's venue counts must not count toward the new area before its first Status
    // call.
    doneInArea_ = 0;
    totalInArea_ = 0;
}

void RunProgress::Status(const CrawlCounters& counters) {
    doneInArea_ = counters.DoneCount;
    totalInArea_ = counters.TotalCount;
    rows_ = counters.RowsWritten;
}

void RunProgress::Finish(Clock::time_point ended, bool reachedEnd) {
    ended_ = ended;
    reachedEnd_ = reachedEnd;
}

std::chrono::seconds RunProgress::Elapsed(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::seconds>(ended_.value_or(now) - started_);
}

double RunProgress::Fraction() const {
    if (areaCount_ <= 0) return 0.0;
    const double inArea =
        totalInArea_ > 0 ? std::clamp(static_cast<double>(doneInArea_) / totalInArea_, 0.0, 1.0)
                         : 0.0;
    // Example: 47 areas, areasStarted_ 4 (so 3 done) and 50 of 200 venues handled gives (3 + 0.25)
    // / 47 ≈ 0.069.
    return std::min(1.0, (AreasDone() + inArea) / areaCount_);
}

std::optional<std::chrono::seconds> RunProgress::TimeLeft(Clock::time_point now) const {
    if (ended_) return std::nullopt;
    const double done = Fraction();
    const auto elapsed = now - started_;
    if (elapsed < kLeastTimeToEstimate || done <= 0.0) return std::nullopt;
    // While still inside the first area, less than a twentieth done gives no estimate, even after
    // ten seconds.
    if (AreasDone() == 0 && done < kLeastFractionToEstimate) return std::nullopt;
    // The estimate extrapolates linearly: after 80 s with 0.2 done, 80 × 0.8 / 0.2 = 320 s are
    // left, and adding 0.5 before truncating rounds to the nearest second.
    const double left = std::chrono::duration<double>(elapsed).count() * (1.0 - done) / done;
    return std::chrono::seconds(static_cast<std::chrono::seconds::rep>(left + 0.5));
}

QString RunProgress::Text(Clock::time_point now) const {
    QString text = kavrin::Text(texts::kRunProgress)
                       .arg(QString::number(AreasDone()), QString::number(areaCount_),
                            QString::number(rows_), ClockText(Elapsed(now)));
    if (const auto left = TimeLeft(now)) {
        text += kavrin::Text(texts::kRunTimeLeft).arg(TimeLeftText(*left));
    }
    return text;
}

}  // namespace kavrin
