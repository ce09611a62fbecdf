// Launcher progress on a private session bus: what a dock or panel would receive.

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <QVariantMap>
#include <csignal>

#include "app/W7Taskbar.h"

namespace kavrin::test {
namespace {

// Collects every LauncherEntry Update signal that reaches the listener connection, in arrival
// order, so the test can check what each signal carried and how many arrived.
class UpdateListener : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString app;
        QVariantMap properties;
    };
    std::vector<Update> updates;

public slots:
    // Connected by its string signature in the test, so this parameter list has to stay in step
    // with SLOT(Received(QString, QVariantMap)) or the connect call returns false.
    void Received(const QString& app, const QVariantMap& properties) {
        updates.push_back({app, properties});
    }
};

// Gives each test a dbus-daemon of its own, so signals from other programs on the session bus
// never reach the listener; every connection in the test is made to the address SetUp reads.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus ends with the test process, even if the test dies.
        daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(daemon.waitForReadyRead(10'000));
        // With --print-address the daemon writes its bus address as its first line of output, and
        // both named connections use that line.
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    // The named connections are dropped before the daemon goes, so the next test can open
    // connections under the same names on its own daemon.
    void TearDown() override {
        QDBusConnection::disconnectFromBus("kavrin-sender");
        QDBusConnection::disconnectFromBus("kavrin-listener");
        daemon.kill();
        daemon.waitForFinished();
    }

    QProcess daemon;
    QString address;
};

TEST_F(PrivateBus, ProgressAndItsEndReachTheLauncherEntry) {
    auto listenerBus = QDBusConnection::connectToBus(address, "kavrin-listener");
    ASSERT_TRUE(listenerBus.isConnected());
    UpdateListener listener;
    ASSERT_TRUE(listenerBus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry",
                                    "Update", &listener, SLOT(Received(QString, QVariantMap))));

    W7Taskbar taskbar("kavrin.desktop", QDBusConnection::connectToBus(address, "kavrin-sender"));
    ASSERT_TRUE(taskbar.InitializeTaskbarAPI());
    EXPECT_TRUE(taskbar.SetTaskbarProgressValue(1, 4));
    EXPECT_TRUE(taskbar.SetTaskbarProgressState(TTaskBarProgressState::tbpsNone));
    // Two updates are expected: one for the value and one for the state change that hides the
    // progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.updates.size() == 2; }, 10'000));

    EXPECT_EQ(listener.updates[0].app, "application://kavrin.desktop");
    // A value of 1 out of 4 reaches the launcher as the fraction 0.25.
    EXPECT_DOUBLE_EQ(listener.updates[0].properties.value("progress").toDouble(), 0.25);
    EXPECT_TRUE(listener.updates[0].properties.value("progress-visible").toBool());
    EXPECT_FALSE(listener.updates[1].properties.value("progress-visible").toBool());
}

// An address with no daemon behind it gives a connection that is not connected, and each taskbar
// call is expected to report false.
TEST(NoBus, EveryCallReportsFalse) {
    W7Taskbar taskbar("kavrin.desktop",
                      QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "kavrin-none"));
    EXPECT_FALSE(taskbar.InitializeTaskbarAPI());
    EXPECT_FALSE(taskbar.SetTaskbarProgressValue(1, 2));
    EXPECT_FALSE(taskbar.SetTaskbarProgressState(TTaskBarProgressState::tbpsNormal));
    QDBusConnection::disconnectFromBus("kavrin-none");
}

}  // namespace
}  // namespace kavrin::test

#include "LauncherProgressTests.moc"
