// Stop signals sent to the window: the same end as a confirmed close, without the question.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <csignal>

#include "app/CheckListBox.h"
#include "app/SignalBridge.h"
#include "app/SingleInstance.h"
#include "common/settings/IniFile.h"
#include "tests/app/WindowTestKit.h"
#include "tests/support/SampleSite.h"

namespace kavrin::test {
namespace {

constexpr int kTokyo = 12;
constexpr int kOsaka = 26;
// Generous: only stops a hung test.
constexpr int kLimitMs = 60'000;

std::string AreaValue(std::initializer_list<int> ticked) {
    std::string value(47, '0');
    for (const int area : ticked)
        value[static_cast<std::size_t>(area)] = '1';
    return value;
}

// A window whose stop signals come through a bridge, as in the program.
struct SignalledWindow {
    explicit SignalledWindow(std::string siteRoot) : harness(std::move(siteRoot)) {
        QObject::connect(&bridge, &SignalBridge::stopRequested, harness.form.get(),
                         [this] { harness.form->CloseWithoutAsking(); });
        bridge.Listen();
        harness.form->show();
        QCoreApplication::processEvents();
    }

    // As a program started from a terminal has them, even when the tests run under nohup.
    static bool DefaultHandling() {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        return true;
    }

    bool defaults = DefaultHandling();
    WindowHarness harness;
    SignalBridge bridge;
};

TEST(StopSignal, WhileIdleSavesTheSelectionAndQuitsOnce) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SignalledWindow window("http://127.0.0.1:9");
        ASSERT_TRUE(window.bridge.Installed());
        window.harness.form->lstArea->SetChecked(kOsaka, true);
        window.harness.form->lstCtgr->SetChecked(1, true);

        ASSERT_EQ(kill(getpid(), signal), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.harness.quitCalls > 0; }, kLimitMs));
        ASSERT_EQ(kill(getpid(), signal), 0);  // a second one changes nothing
        QTest::qWait(20);
        EXPECT_EQ(window.harness.quitCalls, 1) << signal;
        EXPECT_TRUE(window.harness.form->Closing());
        EXPECT_TRUE(window.harness.dialogs->messages.empty());
        const IniFile settings(window.harness.SettingsPath());
        EXPECT_EQ(settings.ReadString("Config", "Area", ""), AreaValue({kOsaka}));
        EXPECT_EQ(settings.ReadString("Config", "Category", "").substr(0, 2), "01");
    }
}

TEST(StopSignal, ASignalIgnoredAtTheStartStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);  // as under nohup
    std::vector<int> stops;
    {
        SignalBridge bridge;
        QObject::connect(&bridge, &SignalBridge::stopRequested,
                         [&](int signal) { stops.push_back(signal); });
        bridge.Listen();
        ASSERT_EQ(kill(getpid(), SIGHUP), 0);
        QTest::qWait(50);  // time for a handled one to come through on its own
        ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stops.empty(); }, kLimitMs));
    }
    EXPECT_EQ(stops, std::vector<int>{SIGTERM});
    std::signal(SIGHUP, SIG_DFL);
}

TEST(StopSignal, DuringARunStopsTheWorkerKeepsTheRowsAndQuits) {
    const SampleSite slowSite({"--venues-per-area", "24", "--page-delay-ms", "40"});
    SignalledWindow window(slowSite.Root());
    WindowHarness& harness = window.harness;
    harness.form->lstArea->SetChecked(kTokyo, true);
    harness.form->lstArea->SetChecked(kOsaka, true);
    harness.form->lstCtgr->SetChecked(0, true);
    harness.dialogs->saveAnswer = QString::fromStdString((harness.folder / "out.csv").string());
    harness.form->btnAction->click();
    static const QRegularExpression handled(QString::fromUtf8(" ([1-9][0-9]*)件/"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return handled.match(harness.form->lblStatus->text()).hasMatch(); }, kLimitMs));

    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.quitCalls > 0; }, kLimitMs));
    EXPECT_EQ(harness.quitCalls, 1);
    EXPECT_FALSE(harness.form->HasWorker());
    // No question and no report: the signal is the answer.
    EXPECT_TRUE(harness.dialogs->messages.empty());
    EXPECT_EQ(IniFile(harness.SettingsPath()).ReadString("Config", "Area", ""),
              AreaValue({kTokyo, kOsaka}));
    const std::string csv = ReadBytes(harness.folder / "out.csv");
    EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 1);
    EXPECT_TRUE(csv.ends_with("\"\r\n"));
}

TEST(StopSignal, EndsTheProgramWithCodeZeroAndItsSettingsWritten) {
    TempFolder folder;
    // A copy of the program in a writable folder of its own: the settings still go to the
    // config home, and nothing is written beside the program.
    const auto program = folder / "kavrin";
    std::filesystem::copy_file(KAVRIN_EXE, program);
    std::filesystem::create_directory(folder / "config");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(process.waitForStarted());
    // The handlers are in place before the lock is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"); }, 20'000));
    ASSERT_EQ(kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(20'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(
        IniFile(folder / "config" / "kavrin" / "kavrin.ini").ReadString("Config", "Area", "<none>"),
        std::string(47, '0'));
    EXPECT_FALSE(std::filesystem::exists(folder / "kavrin.ini"));
}

// A lock that cannot be taken for a reason other than a running copy is shown, not passed
// over in silence; the box waits for an answer, and a stop signal is one.
TEST(StopSignal, ClosesTheLockFailureMessageAndTheProgramEndsWithCodeOne) {
    TempFolder folder;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder / "missing").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(folder.Path().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(KAVRIN_EXE, {});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_FALSE(process.waitForFinished(1'000)) << "ended without showing why";
    ASSERT_EQ(kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(20'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
}

}  // namespace
}  // namespace kavrin::test
