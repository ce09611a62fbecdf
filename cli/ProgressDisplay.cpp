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

// The parts that are not empty, a blank between each two.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const auto part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

// text cut to columns, at the end of a word where the cut would split one, and without the
// separator the cut may leave hanging ("東京都 -").
std::string CutAtWordEnd(std::string_view text, int columns) {
    if (columns <= 0) return {};
    const std::string whole = CutToColumns(text, columns);
    std::string_view cut = whole;
    if (cut.size() < text.size() && text[cut.size()] != ' ') {
        if (const auto space = cut.rfind(' '); space != std::string_view::npos) {
            cut = cut.substr(0, space);
        }
    }
    const auto kept = cut.find_last_not_of(" -");
    return std::string(cut.substr(0, kept == std::string_view::npos ? 0 : kept + 1));
}

}  // namespace

StatusParts StatusTextParts(const CrawlCounters& counters) {
    // TRANSLATORS: the window's status line before its counts: {1} the prefecture.
    StatusParts parts{Fill(_("{1} - fetching venue information"), {AreaName(counters.CurrentArea)}),
                      // TRANSLATORS: the status line's counts: {1} venues fetched of {2} listed.
                      Fill(_("{1}/{2}"), {std::to_string(counters.DoneCount),
                                          std::to_string(counters.TotalCount)})};
    if (counters.Retry > 0) {
        // TRANSLATORS: added to the status line while a page is tried again: try {1} of {2}.
        parts.counts += Fill(_(" retry {1}/{2}"),
                             {std::to_string(counters.Retry), std::to_string(counters.Retries)});
    }
    return parts;
}

std::string StatusText(const CrawlCounters& counters) {
    const auto parts = StatusTextParts(counters);
    return Joined({parts.activity, parts.counts});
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
    Show({Position(), std::string(AreaName(counters.CurrentArea)), {}}, false);
}

void ProgressDisplay::Status(const CrawlCounters& counters) {
    auto parts = StatusTextParts(counters);
    Show({Position(), std::move(parts.activity), std::move(parts.counts)}, counters.Retry > 0);
}

void ProgressDisplay::Finish() {
    if (mode_ == Mode::Lines) FlushPendingLine();
    if (mode_ == Mode::Terminal && lineDrawn_) {
        out_ << '\n' << std::flush;
        lineDrawn_ = false;
    }
}

std::string ProgressDisplay::Position() const {
    return "[" + std::to_string(areasStarted_) + "/" + std::to_string(areaCount_) + "]";
}

void ProgressDisplay::Show(const Line& line, bool isRetry) {
    if (mode_ == Mode::Terminal) Redraw(line);
    if (mode_ != Mode::Lines) return;
    const auto text = Joined({line.position, line.activity, line.counts});
    // A log keeps every retry: it tells of a site that was not answering.
    if (isRetry) out_ << text << '\n' << std::flush;
    pendingLine_ = text;
}

void ProgressDisplay::Redraw(const Line& line) {
    std::string shown = Joined({line.position, line.activity, line.counts});
    // The last column stays free: a character there leaves some terminals about to wrap.
    const int columns = terminalColumns_ ? terminalColumns_() - 1 : 0;
    if (columns > 0 && TextColumns(shown) > columns) {
        // The activity gives way first; the position and the counts stay whole while they fit.
        const int blanks = line.counts.empty() ? 1 : 2;
        const int room = columns - TextColumns(line.position) - TextColumns(line.counts) - blanks;
        shown = Joined({line.position, CutAtWordEnd(line.activity, room), line.counts});
        if (TextColumns(shown) > columns) shown = CutToColumns(shown, columns);
    }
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
