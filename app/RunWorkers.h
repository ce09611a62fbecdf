#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/RunLink.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PageSource.h"

namespace kavrin {

class TMyThread;

// The worker of the current run and the workers the window has given up on. Each run has its
// own RunLink (its flags, and its way to the window); a retired run is detached from the window
// and joined once its work has ended. The window never waits for a worker that may be stuck (a
// name look-up cannot be interrupted), except when the program ends.
class RunWorkers {
public:
    // pageSource: none fetches over HTTP (tests give their own pages).
    RunWorkers(QObject& context, RunDisplay& display,
               std::function<std::unique_ptr<PageSource>()> pageSource);
    // Ends and joins every worker; none of them reaches the window any more.
    ~RunWorkers();
    RunWorkers(const RunWorkers&) = delete;
    RunWorkers& operator=(const RunWorkers&) = delete;

    // Starts the worker of a new run, counted busy from now until its end-of-run call. Throws
    // what the worker's creation throws; no run is current then.
    TMyThread& Start(CrawlSettings settings);

    // The current run (main thread).
    bool Busy() const;
    bool RowsWritten() const;
    // The current run's end-of-run call has come.
    void MarkEnded();

    // Moves the current run into the retired runs, detached from the window.
    void RetireCurrent();
    // Joins the retired workers whose work has ended, so the join takes no time; the others
    // are looked at again shortly.
    void JoinFinished();
    // The program is ending: every worker is detached and asked to stop; no more checks are
    // scheduled.
    void BeginShutdown();

private:
    struct Run {
        std::unique_ptr<RunLink> link;
        std::unique_ptr<TMyThread> thread;
    };

    QObject& context_;
    RunDisplay& display_;
    std::function<std::unique_ptr<PageSource>()> pageSource_;
    Run current_;
    std::vector<Run> retired_;
    bool shuttingDown_ = false;
    bool joinScheduled_ = false;
};

}  // namespace kavrin
