#include "app/RunWorkers.h"

#include <QTimer>
#include <chrono>

#include "crawl/TMyThread.h"

namespace kavrin {

RunWorkers::RunWorkers(QObject& context, RunDisplay& display,
                       std::function<std::unique_ptr<PageSource>()> pageSource)
    : context_(context), display_(display), pageSource_(std::move(pageSource)) {}

RunWorkers::~RunWorkers() {
    BeginShutdown();
    if (current_.thread) retired_.push_back(std::move(current_));
    // Detached, so none of them waits for the main thread.
    for (Run& run : retired_)
        JoinAndSettle(run);
}

SettledOutput RunWorkers::Settle(Run& run, const RunOutcome& outcome) {
    if (!run.part) return {};
    PartFile part = std::move(*run.part);
    run.part.reset();
    return SettleOutput(std::move(part), run.output, run.link->FRowsWritten.load() != 0, outcome);
}

void RunWorkers::JoinAndSettle(Run& run) {
    run.thread->WaitFor();
    Settle(run, run.thread->Outcome());
}

TMyThread& RunWorkers::Start(CrawlSettings settings, PartFile part, std::filesystem::path output,
                             std::unique_ptr<RunRecorder> continued) {
    // A worker given up on by an early end may still be stuck; it is detached and goes on to
    // its end beside the new one, so the start never waits for it.
    JoinFinished();
    Run run;
    run.link = std::make_unique<RunLink>(display_);
    run.link->FBusy = true;  // busy from the creation of the worker
    run.link->FRowsWritten = 0;
    // Without a page source of its own the worker fetches over HTTP.
    run.thread =
        std::make_unique<TMyThread>(*run.link, std::move(settings),
                                    pageSource_ ? pageSource_() : nullptr, std::move(continued));
    run.part = std::make_unique<PartFile>(std::move(part));
    run.output = std::move(output);
    run.thread->Start();
    current_ = std::move(run);
    return *current_.thread;
}

SettledOutput RunWorkers::SettleCurrent(const RunOutcome& outcome) {
    return current_.link ? Settle(current_, outcome) : SettledOutput{};
}

bool RunWorkers::Busy() const {
    return current_.link && current_.link->FBusy.load();
}

bool RunWorkers::RowsWritten() const {
    return current_.link && current_.link->FRowsWritten.load() != 0;
}

void RunWorkers::MarkEnded() {
    if (current_.link) current_.link->FBusy = false;
}

void RunWorkers::RetireCurrent() {
    if (!current_.link) return;
    current_.link->Detach();
    retired_.push_back(std::move(current_));
    current_ = {};
}

void RunWorkers::JoinFinished() {
    std::erase_if(retired_, [](Run& run) {
        if (!run.thread->Finished()) return false;
        JoinAndSettle(run);
        return true;
    });
    if (retired_.empty() || shuttingDown_ || joinScheduled_) return;
    joinScheduled_ = true;
    QTimer::singleShot(std::chrono::milliseconds(100), &context_, [this] {
        joinScheduled_ = false;
        JoinFinished();
    });
}

void RunWorkers::BeginShutdown() {
    shuttingDown_ = true;
    if (current_.link) current_.link->Detach();
    if (current_.thread) current_.thread->Terminate();
    for (Run& run : retired_) {
        run.link->Detach();
        run.thread->Terminate();
    }
}

}  // namespace kavrin
