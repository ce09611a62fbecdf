// kavrin-window-shot: shows the main window on the current display, idle and then in the
// middle of a run against a given site, and saves what the display shows as PNG files.
// It also prints the window's start-up time to first paint and its memory, idle and running.
//
//   kavrin-window-shot --site-root URL --idle idle.png --running running.png
//
// The save dialog is answered with a file in a temporary folder; every question with No.

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CheckListBox.h"
#include "app/TFrmMain.h"

namespace {

class ScriptedDialogs : public kavrin::Dialogs {
public:
    explicit ScriptedDialogs(QString output) : output_(std::move(output)) {}
    bool MessageBox(const QString&, const QString&, kavrin::MessageStyle) override { return false; }
    QString SaveFileName(const QString&, const QString&, const QString&) override {
        return output_;
    }
    void OpenFile(const QString&) override {}
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

private:
    QString output_;
};

class FirstPaint : public QObject {
public:
    explicit FirstPaint(qint64 startedAtMs) : startedAtMs_(startedAtMs) {}
    qint64 elapsedMs = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && elapsedMs < 0) {
            elapsedMs = QDateTime::currentMSecsSinceEpoch() - startedAtMs_;
        }
        return false;
    }

private:
    qint64 startedAtMs_;
};

// When this process began, from the kernel's process table (milliseconds since the epoch).
qint64 ProcessStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;  // field 22: start time in clock ticks
    const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptime("/proc/uptime");
    double upSeconds = 0;
    uptime >> upSeconds;
    return QDateTime::currentMSecsSinceEpoch() -
           static_cast<qint64>((upSeconds - startSeconds) * 1000.0);
}

std::string ResidentMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return line.substr(6);
    }
    return "?";
}

bool Grab(QWidget& window, const QString& path) {
    QTest::qWait(300);  // let the display settle
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    return shot.save(path);
}

QString Argument(const QStringList& args, const QString& name) {
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

}  // namespace

int main(int argc, char* argv[]) {
    const qint64 startedAt = ProcessStartMs();
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString siteRoot = Argument(args, "--site-root");
    const QString idlePath = Argument(args, "--idle");
    const QString runningPath = Argument(args, "--running");

    const auto folder =
        std::filesystem::temp_directory_path() / ("kavrin-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "kavrin.ini", std::ios::binary)
        << "[Config]\r\nCategory=1000011000000000\r\nArea=" << std::string(12, '0') << "11"
        << std::string(33, '0') << "\r\n";

    kavrin::TFrmMainOptions options;
    options.settingsPath = folder / "kavrin.ini";
    options.siteRoot = siteRoot.toStdString();
    options.pause = std::chrono::milliseconds{0};
    options.dialogs =
        std::make_shared<ScriptedDialogs>(QString::fromStdString((folder / "shot.csv").string()));
    options.quitApplication = [] {};
    kavrin::TFrmMain form(options);
    form.setWindowIcon(QIcon(QStringLiteral(":/kavrin/kavrin-64.png")));
    FirstPaint firstPaint(startedAt);
    form.installEventFilter(&firstPaint);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 2;
    QTest::qWait(200);
    QTextStream out(stdout);
    out << "first paint: " << firstPaint.elapsedMs << " ms after process start\n";
    out << "memory idle: " << QString::fromStdString(ResidentMemory()).trimmed() << "\n";
    if (!idlePath.isEmpty() && !Grab(form, idlePath)) return 3;

    if (!runningPath.isEmpty()) {
        form.btnAction->click();
        const QRegularExpression inPrefecture(QString::fromUtf8(" ([3-9]|[1-9][0-9]+)件/"));
        const bool midRun = QTest::qWaitFor(
            [&] { return inPrefecture.match(form.lblStatus->text()).hasMatch(); }, 60'000);
        if (!midRun) return 4;
        out << "memory running: " << QString::fromStdString(ResidentMemory()).trimmed() << "\n";
        out.flush();
        if (!Grab(form, runningPath)) return 3;
    }
    out.flush();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
