// kavrin-window-shot: shows the main window on the current display, idle and then in the
// middle of a run against a given site, and saves what the display shows as PNG files.
// It also prints the window's start-up time to first paint and its memory, idle and running.
//
//   kavrin-window-shot --site-root URL --idle idle.png --running running.png
//                      [--resume-question question.png] [--save-dialog dialog.png] [--frame]
//                      [--hold SECONDS]
//
// The running window is photographed once the run is far enough in for the progress bar to
// estimate the time left. --frame takes the window with the window manager's frame.
// --hold keeps the window running that long once the run is in its middle, so that another
// program (a screen reader's view of it, say) can look at it.
//
// The save dialog is answered with a file in a temporary folder; every question with No. With
// --resume-question, the run is then cancelled in its middle and started again into the same
// file: the window's real question whether to continue it is photographed with its frame and
// answered Cancel. With --save-dialog, the real save dialog is then opened from the window's
// start button, as a user sees it (in Japanese, in the folder of the last CSV file),
// photographed with its frame and cancelled. The runs keep their records in the temporary
// folder.

#include <unistd.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CheckListBox.h"
#include "app/QtTranslations.h"
#include "app/TFrmMain.h"
#include "common/settings/IniFile.h"
#include "common/settings/LastFolder.h"

namespace {

class ScriptedDialogs : public kavrin::Dialogs {
public:
    explicit ScriptedDialogs(QString output) : output_(std::move(output)) {}

    bool confirm = false;             // answers Yes (a cancel to be confirmed) instead of No
    kavrin::Dialogs* real = nullptr;  // shows the Yes/No/Cancel questions, when set

    bool MessageBox(const QString&, const QString&, kavrin::MessageStyle) override {
        return confirm;
    }
    kavrin::Answer YesNoCancel(const QString& text, const QString& caption) override {
        return real ? real->YesNoCancel(text, caption) : kavrin::Answer::Cancel;
    }
    QString SaveFileName(const QString&, const QString&, const QString&, QString&) override {
        return output_;
    }
    bool OpenFile(const QString&) override { return true; }
    std::optional<QString> InputText(const QString&, const QString&, const QString&,
                                     const kavrin::TextCheck&) override {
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

// The whole screen's pixels under the window's frame (and under more, such as a list it has
// dropped down), so that the window manager's title bar shows too.
bool GrabFramed(QWidget& window, const QString& path, QRect more = {}) {
    QTest::qWait(500);
    const QRect frame = window.frameGeometry().united(more);
    const QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return shot.save(path);
}

// Starts a run unless one is under way, and waits until it is in its middle: a few venues
// into a prefecture, and far enough for the bar to estimate the time left.
bool RunToItsMiddle(kavrin::TFrmMain& form) {
    if (!form.btnCancel->isEnabled()) form.btnAction->click();
    const QRegularExpression inPrefecture(QString::fromUtf8(" ([3-9]|[1-9][0-9]+)件/"));
    return QTest::qWaitFor(
        [&] {
            return inPrefecture.match(form.lblStatus->text()).hasMatch() &&
                   form.prgBar->text().contains(QString::fromUtf8("残り"));
        },
        60'000);
}

// Cancels the run in its middle and starts the same selection into the same file again; the
// window's real question whether to continue it is photographed and answered Cancel.
bool ShootResumeQuestion(kavrin::TFrmMain& form, ScriptedDialogs& dialogs, const QString& path) {
    if (!RunToItsMiddle(form)) return false;
    dialogs.confirm = true;
    form.btnCancel->click();
    const bool stopped = QTest::qWaitFor([&] { return !form.btnCancel->isEnabled(); }, 60'000);
    dialogs.confirm = false;
    if (!stopped) return false;
    kavrin::QtDialogs real(&form);
    dialogs.real = &real;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        const auto question = [] {
            return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        };
        if (!QTest::qWaitFor([&] { return question() != nullptr; }, 10'000)) return;
        saved = GrabFramed(*question(), path);
        question()->button(QMessageBox::Cancel)->click();
    });
    form.btnAction->click();
    dialogs.real = nullptr;
    return saved;
}

// Opens the real save dialog from a window whose last file went to a folder holding a few
// earlier lists, drops down its file types, photographs it and cancels it.
bool ShootSaveDialog(const std::filesystem::path& folder, const QString& path) {
    const auto lists = folder / "式場リスト";
    std::filesystem::create_directories(lists);
    for (const char* name : {"カヴリン結婚式場一覧.csv", "東京都_教会式.csv", "大阪府_ホテル.csv",
                             "先月の一覧.xlsx"}) {
        std::ofstream(lists / name) << "\r\n";
    }
    kavrin::IniFile settings(folder / "dialog.ini");
    settings.WriteString("Config", "Category", "1000011000000000");
    settings.WriteString("Config", "Area", std::string(12, '0') + "1" + std::string(34, '0'));
    kavrin::WriteLastFolder(settings, lists.string());

    kavrin::TFrmMainOptions options;
    options.settingsPath = settings.Path();
    options.siteRoot = "http://127.0.0.1:9";
    options.quitApplication = [] {};
    kavrin::TFrmMain form(options);  // the real dialogs
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    QTest::qWait(300);
    bool saved = false;
    QTimer::singleShot(0, [&] {
        const bool shown = QTest::qWaitFor(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 10'000);
        if (!shown) return;
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QRect popup;
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            types->showPopup();
            QTest::qWait(300);
            if (types->view() && types->view()->window())
                popup = types->view()->window()->frameGeometry();
        }
        saved = GrabFramed(*dialog, path, popup);
        dialog->reject();
    });
    form.btnAction->click();
    return saved;
}

QString Argument(const QStringList& args, const QString& name) {
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

}  // namespace

int main(int argc, char* argv[]) {
    const qint64 startedAt = ProcessStartMs();
    QApplication application(argc, argv);
    const auto qtTexts = kavrin::InstallQtTranslations();  // as the program does
    const QStringList args = QApplication::arguments();
    const QString siteRoot = Argument(args, "--site-root");
    const QString idlePath = Argument(args, "--idle");
    const QString runningPath = Argument(args, "--running");
    const QString dialogPath = Argument(args, "--save-dialog");
    const QString questionPath = Argument(args, "--resume-question");
    const int holdSeconds = Argument(args, "--hold").toInt();
    const bool framed = args.contains(QStringLiteral("--frame"));
    const auto shoot = [framed](QWidget& window, const QString& path) {
        return framed ? GrabFramed(window, path) : Grab(window, path);
    };

    const auto folder =
        std::filesystem::temp_directory_path() / ("kavrin-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The runs' records stay in the temporary folder, out of the user's own.
    setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    std::ofstream(folder / "kavrin.ini", std::ios::binary)
        << "[Config]\r\nCategory=1000011000000000\r\nArea=" << std::string(12, '0') << "11"
        << std::string(33, '0') << "\r\n";

    kavrin::TFrmMainOptions options;
    options.settingsPath = folder / "kavrin.ini";
    options.siteRoot = siteRoot.toStdString();
    options.pause = std::chrono::milliseconds{0};
    const auto dialogs =
        std::make_shared<ScriptedDialogs>(QString::fromStdString((folder / "shot.csv").string()));
    options.dialogs = dialogs;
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
    if (!idlePath.isEmpty() && !shoot(form, idlePath)) return 3;

    if (!runningPath.isEmpty() || holdSeconds > 0) {
        if (!RunToItsMiddle(form)) return 4;
        out << "memory running: " << QString::fromStdString(ResidentMemory()).trimmed() << "\n";
        out.flush();
        if (!runningPath.isEmpty() && !shoot(form, runningPath)) return 3;
        QTest::qWait(holdSeconds * 1000);
    }
    if (!questionPath.isEmpty() && !ShootResumeQuestion(form, *dialogs, questionPath)) return 6;
    if (!dialogPath.isEmpty()) {
        form.btnCancel->click();
        if (!ShootSaveDialog(folder, dialogPath)) return 5;
    }
    out.flush();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
