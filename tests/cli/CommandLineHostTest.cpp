/*
 * Tests CommandLineHost, which runs a worker thread's synchronized calls on the thread that calls
 * ServeUntilEndOfRun and returns when the worker reports its end, ends without reporting, or a
 * stop signal arrives. ScriptedWorker plays the worker: it is a TThread whose Synchronize is
 * routed to host.Synchronize, and it records the thread id inside each call. StopSignals is made
 * before Start in every test, as threads inherit the signal mask of the thread that creates them.
 * ServeUntilEndOfRun returns true only when it was stopped by a signal.
 */
#include "cli/CommandLineHost.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <thread>

namespace kavrin {
namespace {

// A stand-in for the crawl worker: makes progress calls through the host, optionally waits
// for its terminate flag, then reports its end (or not).
class ScriptedWorker : public TThread {
public:
    struct Script {
        int statusCalls = 3;
        bool waitForTerminate = false;
        bool reportEnd = true;
    };

    // The lambda hands each TThread synchronized call to the host, so the call runs wherever the
    // host is serving.
    ScriptedWorker(CommandLineHost& host, Script script)
        : TThread([&host](const std::function<void()>& call) { host.Synchronize(call); }),
          host_(host),
          script_(script) {}
    // Joins in the destructor so the thread cannot outlive host_, which it holds by reference.
    ~ScriptedWorker() override { WaitFor(); }

    // Needs no lock because every push runs on the serving thread, and the test reads it only
    // after WaitFor.
    std::vector<std::thread::id> callThreads;  // written only inside synchronized calls

protected:
    void Execute() override {
        CrawlCounters counters;
        counters.AreaCount = 1;
        counters.CurrentArea = 12;
        // The comma operator records the thread id first, then makes the host call, inside the
        // same synchronized call.
        Synchronize([&] { Record(), host_.SetUpProgress(counters); });
        Synchronize([&] { Record(), host_.StepProgress(counters); });
        // With the default of 3 this makes setup, step, three status calls and the end report: 6
        // calls, as the first test expects.
        for (int i = 1; i <= script_.statusCalls; ++i) {
            counters.DoneCount = i;
            counters.TotalCount = script_.statusCalls;
            Synchronize([&] { Record(), host_.ShowStatusText(counters); });
        }
        // Polls every 50 ms so a stop signal is seen within one pause.
        while (script_.waitForTerminate && !Terminated())
            Pause(std::chrono::milliseconds(50));
        if (!script_.reportEnd) return;
        RunOutcome outcome;
        outcome.failedPages = 2;
        outcome.terminated = Terminated();
        // Stored from the worker thread before the end report, so the host sees the row count when
        // the outcome arrives.
        host_.FRowsWritten.store(1);
        Synchronize([&] { Record(), host_.ReportEndOfRun(outcome); });
    }

private:
    void Record() { callThreads.push_back(std::this_thread::get_id()); }

    CommandLineHost& host_;
    const Script script_;
};

TEST(CommandLineHost, RunsEveryCallOnTheMainThreadAndKeepsTheOutcome) {
    StopSignals signals;
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Lines);
    CommandLineHost host(display);
    ScriptedWorker worker(host, {});
    worker.Start();
    EXPECT_FALSE(host.ServeUntilEndOfRun(worker, signals));
    worker.WaitFor();

    ASSERT_TRUE(host.Outcome());
    EXPECT_EQ(host.Outcome()->failedPages, 2);
    EXPECT_FALSE(host.Outcome()->terminated);
    ASSERT_EQ(worker.callThreads.size(), 6u);
    for (const auto id : worker.callThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    display.Finish();
    // Built from the counters: AreaCount 1 and CurrentArea 12 give "[1/1] 東京都", and the last
    // status call gives 3/3.
    EXPECT_EQ(out.str(), "[1/1] 東京都 - fetching venue information 3/3\n");
}

TEST(CommandLineHost, StopSignalRaisesTheTerminateFlag) {
    StopSignals signals;
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Quiet);
    CommandLineHost host(display);
    ScriptedWorker worker(host, {.statusCalls = 1, .waitForTerminate = true});
    worker.Start();
    // Blocked in every thread, so it waits for the signal descriptor.
    ASSERT_EQ(kill(getpid(), SIGINT), 0);
    EXPECT_TRUE(host.ServeUntilEndOfRun(worker, signals));
    worker.WaitFor();
    ASSERT_TRUE(host.Outcome());
    EXPECT_TRUE(host.Outcome()->terminated);
}

// The host must notice the thread has finished even though ReportEndOfRun never came, and then
// hold no outcome.
TEST(CommandLineHost, AWorkerThatEndsWithoutReportingDoesNotHangTheHost) {
    StopSignals signals;
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Quiet);
    CommandLineHost host(display);
    ScriptedWorker worker(host, {.statusCalls = 1, .reportEnd = false});
    worker.Start();
    EXPECT_FALSE(host.ServeUntilEndOfRun(worker, signals));
    worker.WaitFor();
    EXPECT_FALSE(host.Outcome());
}

TEST(CommandLineHost, SynchronizeReturnsOnceTheHostHasStopped) {
    StopSignals signals;
    std::ostringstream out;
    ProgressDisplay display(out, ProgressDisplay::Mode::Quiet);
    CommandLineHost host(display);
    {
        ScriptedWorker finished(host, {.statusCalls = 0});
        finished.Start();
        host.ServeUntilEndOfRun(finished, signals);
    }
    bool ran = false;
    // Synchronize from a new thread must return without running the call, or join would hang.
    std::thread late([&] { host.Synchronize([&] { ran = true; }); });
    late.join();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kavrin
