#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/RunLink.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PageSource.h"
#include "crawl/PartFile.h"
#include "crawl/SettleOutput.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

class TMyThread;

// The worker of the current run and the workers the window has given up on. Each run has its
// own RunLink (its flags, and its way to the window) and its part file; a retired run is
// detached from the window and joined once its work has ended, and then its part file is
// settled as any run's (SettleOutput), so that its complete rows are not lost. The window never
// waits for a worker that may be stuck (a name look-up cannot be interrupted), except when the
// program ends.
class RunWorkers {
public:
    // pageSource: none fetches over HTTP (tests give their own pages).
    RunWorkers(QObject& context, RunDisplay& display,
               std::function<std::unique_ptr<PageSource>()> pageSource);
    // Ends and joins every worker; none of them reaches the window any more.
    ~RunWorkers();
    RunWorkers(const RunWorkers&) = delete;
    RunWorkers& operator=(const RunWorkers&) = delete;

    // Starts the worker of a new run writing into part (settings.outputPath), which is to
    // replace output; continued: the record of the run it continues, none for a fresh run.
    // Counted busy from now until its end-of-run call. Throws what the worker's creation
    // throws; no run is current then, and the part file is gone.
    TMyThread& Start(CrawlSettings settings, PartFile part, std::filesystem::path output,
                     std::unique_ptr<RunRecorder> continued);

    // The current run (main thread).
    bool Busy() const;
    bool RowsWritten() const;
    // The current run's end-of-run call has come.
    void MarkEnded();
    // Puts the current run's rows in place of its output, or keeps the earlier file; during
    // its end-of-run call, when the worker has closed the part file.
    SettledOutput SettleCurrent(const RunOutcome& outcome);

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
        std::unique_ptr<PartFile> part;  // until settled
        std::filesystem::path output;
    };
    // Settles a run whose part file is still open (a retired run, once its worker has ended).
    static SettledOutput Settle(Run& run, const RunOutcome& outcome);
    static void JoinAndSettle(Run& run);

    QObject& context_;
    RunDisplay& display_;
    std::function<std::unique_ptr<PageSource>()> pageSource_;
    Run current_;
    std::vector<Run> retired_;
    bool shuttingDown_ = false;
    bool joinScheduled_ = false;
};

}  // namespace kavrin
