// What a screen reader learns of the window in the middle of a run, read over the desktop's
// accessibility bus (AT-SPI) as a screen reader reads it: the status line, the progress bar's
// text and value, and the names of the lists. Run under a private session bus
// (dbus-run-session), on a virtual X display of its own (Xvfb); skipped without them.

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <vector>

#include "tests/app/WindowTestKit.h"
#include "tests/support/SampleSite.h"

namespace kavrin::test {
namespace {

constexpr auto kAccessible = "org.a11y.atspi.Accessible";

// An object on the accessibility bus: the program that shows it and its path there.
struct Node {
    QString service;
    QString path;
};

// An X display of the test's own: Xvfb takes a free number and tells it, so that tests and
// other programs on the machine never race for one.
class VirtualDisplay {
public:
    VirtualDisplay() {
        server_.start("Xvfb",
                      {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (!server_.waitForStarted()) return;
        if (!QTest::qWaitFor([&] { return server_.canReadLine(); }, 10'000)) return;
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) name_ = ":" + QString::fromLatin1(number);
    }
    ~VirtualDisplay() {
        server_.terminate();
        server_.waitForFinished();
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when there is none.
    const QString& Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

std::optional<QDBusConnection> AccessibilityBus() {
    QDBusInterface launcher("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                            QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call("GetAddress");
    if (!address.isValid()) return std::nullopt;
    auto bus = QDBusConnection::connectToBus(address.value(), "kavrin-a11y-test");
    if (!bus.isConnected()) return std::nullopt;
    return bus;
}

QVariant Property(const QDBusConnection& bus, const Node& node, const char* interface,
                  const char* name) {
    auto call = QDBusMessage::createMethodCall(node.service, node.path,
                                               "org.freedesktop.DBus.Properties", "Get");
    call << QString::fromLatin1(interface) << QString::fromLatin1(name);
    const QDBusReply<QDBusVariant> reply = bus.call(call);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

QString Call(const QDBusConnection& bus, const Node& node, const char* method) {
    const QDBusReply<QString> reply =
        bus.call(QDBusMessage::createMethodCall(node.service, node.path, kAccessible, method));
    return reply.isValid() ? reply.value() : QString();
}

std::vector<Node> Children(const QDBusConnection& bus, const Node& node) {
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(node.service, node.path, kAccessible, "GetChildren"));
    std::vector<Node> children;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return children;
    const auto array = reply.arguments().first().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        Node child;
        QDBusObjectPath path;
        array.beginStructure();
        array >> child.service >> path;
        array.endStructure();
        child.path = path.path();
        children.push_back(child);
    }
    array.endArray();
    return children;
}

// The window's controls as a screen reader sees them.
struct Seen {
    QString status;   // the label's name
    QString barName;  // the progress bar's name
    double barValue = -1;
    double barMaximum = -1;
    QStringList listNames;
};

void Collect(const QDBusConnection& bus, const Node& node, Seen& seen, int depth = 0) {
    const QString role = Call(bus, node, "GetRoleName");
    const QString name = Property(bus, node, kAccessible, "Name").toString();
    if (role == "label") seen.status = name;
    if (role == "list") seen.listNames << name;
    if (role == "progress bar") {
        seen.barName = name;
        seen.barValue = Property(bus, node, "org.a11y.atspi.Value", "CurrentValue").toDouble();
        seen.barMaximum = Property(bus, node, "org.a11y.atspi.Value", "MaximumValue").toDouble();
    }
    // The window's controls lie two levels down; the lists' items are not needed.
    if (depth >= 2 || role == "list") return;
    for (const Node& child : Children(bus, node))
        Collect(bus, child, seen, depth + 1);
}

std::optional<Node> Application(const QDBusConnection& bus, const QString& name) {
    const Node desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    for (const Node& application : Children(bus, desktop)) {
        if (Property(bus, application, kAccessible, "Name").toString() == name) return application;
    }
    return std::nullopt;
}

TEST(ScreenReader, ReadsTheStatusLineAndWhereTheWholeRunStands) {
    const auto bus = AccessibilityBus();
    if (!bus) GTEST_SKIP() << "no accessibility bus";
    const VirtualDisplay display;
    if (display.Name().isEmpty()) GTEST_SKIP() << "no Xvfb";

    // Slow enough that the run is still under way while it is read.
    const SampleSite site({"--venues-per-area", "24", "--page-delay-ms", "200"});
    QProcess window;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display.Name());
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    window.setProcessEnvironment(environment);
    window.start(KAVRIN_WINDOW_SHOT_EXE,
                 {"--site-root", QString::fromStdString(site.Root()), "--hold", "60"});
    ASSERT_TRUE(window.waitForStarted());

    // The run ticks 東京都 and 神奈川県.
    Seen seen;
    bool found = false;
    const bool running = QTest::qWaitFor(
        [&] {
            if (window.state() == QProcess::NotRunning) return true;
            const auto application = Application(*bus, "kavrin-window-shot");
            found = found || application.has_value();
            if (!application) return false;
            seen = Seen{};
            Collect(*bus, *application, seen);
            return seen.barName.contains(QString::fromUtf8("都道府県")) &&
                   seen.status.contains(QString::fromUtf8("件/"));
        },
        60'000);
    const bool ended = window.state() == QProcess::NotRunning;
    window.kill();
    window.waitForFinished();
    ASSERT_FALSE(ended) << "the window ended: " << window.readAllStandardError().toStdString();
    ASSERT_TRUE(running) << (found ? "the window never showed the run: " : "no window on the bus")
                         << seen.barName.toStdString();

    static const QRegularExpression status(
        QString::fromUtf8("^(東京都|神奈川県) - 結婚式場情報 取得中 [0-9]+件/[0-9]+件$"));
    EXPECT_TRUE(status.match(seen.status).hasMatch()) << seen.status.toStdString();
    static const QRegularExpression whole(
        QString::fromUtf8("^[01]/2 都道府県・[0-9]+件・経過 [0-9]+:[0-5][0-9]"));
    EXPECT_TRUE(whole.match(seen.barName).hasMatch()) << seen.barName.toStdString();
    EXPECT_GE(seen.barValue, 1);
    EXPECT_EQ(seen.barMaximum, 2);
    EXPECT_EQ(seen.listNames, (QStringList{QString::fromUtf8("所在地の選択"),
                                           QString::fromUtf8("式場の形式・条件選択")}));
}

}  // namespace
}  // namespace kavrin::test
