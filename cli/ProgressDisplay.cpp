#include "cli/ProgressDisplay.h"

#include "cli/TerminalWidth.h"
#include "cli/Translate.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

std::string_view AreaName(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kPrefectureNames.size()) return "?";
    return kPrefectureNames[static_cast<std::size_t>(index)];
}

}  // namespace

std::string StatusText(const CrawlCounters& counters) {
    // TRANSLATORS: the window's status line: {1} prefecture, {2} venues fetched, {3} venues listed.
    std::string text = Fill(_("{1} - fetching venue information {2}/{3}"),
                            {AreaName(counters.CurrentArea), std::to_string(counters.DoneCount),
                             std::to_string(counters.TotalCount)});
    if (counters.Retry > 0) {
        // TRANSLATORS: added to the status line while a page is tried again: try {1} of {2}.
        text += Fill(_(" retry {1}/{2}"),
                     {std::to_string(counters.Retry), std::to_string(counters.Retries)});
    }
    return text;
}

ProgressDisplay::ProgressDisplay(std::ostream& out, Mode mode, std::function<int()> terminalColumns)
    : out_(out), mode_(mode), terminalColumns_(std::move(terminalColumns)) {}

void ProgressDisplay::SetUp(const CrawlCounters& counters) {
    areaCount_ = counters.AreaCount;
    areasStarted_ = 0;
}

void ProgressDisplay::Step(const CrawlCounters& counters) {
    ++areasStarted_;
    if (mode_ == Mode::Lines) FlushPendingLine();
    const auto line = Prefix() + std::string(AreaName(counters.CurrentArea));
    if (mode_ == Mode::Lines) pendingLine_ = line;
    if (mode_ == Mode::Terminal) Redraw(line);
}

void ProgressDisplay::Status(const CrawlCounters& counters) {
    const auto line = Prefix() + StatusText(counters);
    // A log keeps every retry: it tells of a site that was not answering.
    if (mode_ == Mode::Lines && counters.Retry > 0) out_ << line << '\n' << std::flush;
    if (mode_ == Mode::Lines) pendingLine_ = line;
    if (mode_ == Mode::Terminal) Redraw(line);
}

void ProgressDisplay::Finish() {
    if (mode_ == Mode::Lines) FlushPendingLine();
    if (mode_ == Mode::Terminal && lineDrawn_) {
        out_ << '\n' << std::flush;
        lineDrawn_ = false;
    }
}

std::string ProgressDisplay::Prefix() const {
    return "[" + std::to_string(areasStarted_) + "/" + std::to_string(areaCount_) + "] ";
}

void ProgressDisplay::Redraw(const std::string& line) {
    // The last column stays free: a character there leaves some terminals about to wrap.
    const int columns = terminalColumns_ ? terminalColumns_() : 0;
    const std::string shown = columns > 1 ? CutToColumns(line, columns - 1) : line;
    // Carriage return, the line, then erase whatever a longer earlier line left behind.
    out_ << '\r' << shown << "\x1b[K" << std::flush;
    lineDrawn_ = true;
}

void ProgressDisplay::FlushPendingLine() {
    if (pendingLine_.empty()) return;
    out_ << pendingLine_ << '\n' << std::flush;
    pendingLine_.clear();
}

}  // namespace kavrin
