// The worker-to-main-thread hand-over, and that closing it frees a waiting worker.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/MainThreadSynchronizer.h"

namespace kavrin::test {
namespace {

TEST(MainThreadSynchronizer, RunsTheCallOnTheMainThreadAndWaitsForIt) {
    MainThreadSynchronizer synchronizer;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int value = 0;  // written on the main thread, read by the worker after Run
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        ran = synchronizer.Run([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        EXPECT_EQ(value, 42);
        returned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 10'000));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(MainThreadSynchronizer, ClosingFreesAWaitingWorkerWithoutRunningItsCall) {
    MainThreadSynchronizer synchronizer;
    std::atomic<bool> called{false};
    std::atomic<bool> entered{false};
    bool ran = true;
    std::thread worker([&] {
        entered = true;
        ran = synchronizer.Run([&] { called = true; });
    });
    // The main thread does not serve the call; it closes instead and joins at once.
    while (!entered)
        std::this_thread::yield();
    synchronizer.Close();
    worker.join();
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();  // the wake-up arrives, and must run nothing
    EXPECT_FALSE(called);

    // Later calls return at once.
    std::thread late([&] { ran = synchronizer.Run([&] { called = true; }); });
    late.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(called);
}

TEST(MainThreadSynchronizer, CallThatClosesItGoesOnToItsEnd) {
    MainThreadSynchronizer synchronizer;
    std::atomic<bool> returned{false};
    bool ran = false;
    int steps = 0;
    std::thread worker([&] {
        ran = synchronizer.Run([&] {
            synchronizer.Close();  // as when the program ends inside a report
            ++steps;
        });
        returned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 10'000));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace kavrin::test
