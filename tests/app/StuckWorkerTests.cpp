// A worker stuck where no terminate flag reaches it (a name look-up) never holds up the window.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/CheckListBox.h"
#include "crawl/PageSource.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

using namespace std::chrono_literals;

const QString kCancelCaption = QString::fromUtf8("中断確認");
const QString kCloseCaption = QString::fromUtf8("終了確認");

// Holds every fetch until opened, whatever the run's terminate flag says.
class Gate {
public:
    void Pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Opens after limit unless opened before: a window that waits for a stuck worker then
    // fails the test instead of hanging it.
    void OpenAfter(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [this] { return open_; });
        open_ = true;
        changed_.notify_all();
    }
    bool IsOpen() const {
        const std::lock_guard lock(mutex_);
        return open_;
    }
    int Waiting() const {
        const std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

class GatedPages : public PageSource {
public:
    explicit GatedPages(Gate& gate) : gate_(gate) {}
    FetchOutcome Download(const std::string&) override {
        gate_.Pass();
        return {FetchStatus::TransportError, 0, "name look-up"};
    }
    PageLines LoadLines() override { return {}; }
    void RemovePage() override {}

private:
    Gate& gate_;
};

TEST(StuckWorker, NeitherANewRunNorAConfirmedCloseWaitsForIt) {
    Gate gate;
    std::thread watchdog([&] { gate.OpenAfter(20s); });
    TempFolder folder;
    auto dialogs = std::make_shared<FakeDialogs>();
    dialogs->answer = [](const ShownMessage& m) {
        return m.caption == kCancelCaption || m.caption == kCloseCaption;
    };
    int quitCalls = 0;
    TFrmMainOptions options;
    options.settingsPath = folder / "kavrin.ini";
    options.siteRoot = "http://127.0.0.1:9";
    options.dialogs = dialogs;
    options.taskbar = std::make_shared<FakeTaskbar>(false);
    options.quitApplication = [&] { ++quitCalls; };
    options.pageSource = [&gate] { return std::make_unique<GatedPages>(gate); };
    auto form = std::make_unique<TFrmMain>(std::move(options));
    form->show();
    form->lstArea->SetChecked(0, true);
    form->lstCtgr->SetChecked(0, true);

    dialogs->saveAnswer = QString::fromStdString((folder / "first.csv").string());
    form->btnAction->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 1; }, 10'000));
    form->btnCancel->click();  // Yes: the worker is asked to stop, but it is stuck
    form->btnCancel->click();  // the early end: the window gives up on it
    ASSERT_TRUE(form->btnAction->isEnabled());

    // A new run at once: the click returns while the first worker is still stuck.
    dialogs->saveAnswer = QString::fromStdString((folder / "second.csv").string());
    form->btnAction->click();
    EXPECT_FALSE(gate.IsOpen()) << "the start waited for the stuck worker";
    EXPECT_TRUE(form->HasWorker());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 2; }, 10'000));

    // A confirmed close while the new worker is stuck waits for its end in the event loop.
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(gate.IsOpen()) << "the close waited for the stuck worker";
    EXPECT_EQ(form->RunState(), 6);
    EXPECT_EQ(quitCalls, 0);

    gate.Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return quitCalls == 1; }, 10'000));
    form.reset();
    watchdog.join();
}

}  // namespace
}  // namespace kavrin::test
