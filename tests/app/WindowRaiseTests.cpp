// A second start brings the running window to the front over the session bus. Run under a
// private bus (dbus-run-session); skipped without one.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>

#include "app/SingleInstance.h"
#include "app/WindowRaiser.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

// Starts the program as a second copy: the lock in folder is held by this process.
QProcess& StartSecondCopy(QProcess& process, const TempFolder& folder) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(KAVRIN_EXE, {});
    return process;
}

TEST(WindowRaiser, SecondStartBringsTheMinimisedWindowBackAndEndsWithCodeOne) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    const TempFolder folder;
    const auto lock = SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search");
    ASSERT_TRUE(lock);

    QWidget window;
    window.showMinimized();
    const WindowRaiser raiser(window);
    ASSERT_TRUE(raiser.Registered());
    ASSERT_TRUE(window.isMinimized());

    QProcess second;
    StartSecondCopy(second, folder);
    // The event loop keeps turning so that the call reaches the raiser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST(WindowRaiser, OnlyOneCopyOwnsTheNameAndItIsFreedAtTheEnd) {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    QWidget window;
    {
        const WindowRaiser first(window);
        ASSERT_TRUE(first.Registered());
        const WindowRaiser second(window);
        EXPECT_FALSE(second.Registered());
    }
    const WindowRaiser again(window);
    EXPECT_TRUE(again.Registered());
}

}  // namespace
}  // namespace kavrin::test
