// The program's entry: one copy per user, one window, the event loop.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <exception>

#include "app/QtTranslations.h"
#include "app/SignalBridge.h"
#include "app/SingleInstance.h"
#include "app/TFrmMain.h"

namespace {

constexpr auto kTitle = "カヴリン結婚式場情報取得ソフト";
constexpr auto kLockFailedText = "起動を確認するためのロックファイルを用意できませんでした。\n%1";

// A stop signal closes the box as an answer would: outside the main loop, quitting the
// application would not end the box's own loop.
void ShowError(const QString& message, kavrin::SignalBridge& stopSignals) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kTitle), message, QMessageBox::Ok);
    QObject::connect(&stopSignals, &kavrin::SignalBridge::stopRequested, &box,
                     [&box] { box.done(QMessageBox::Ok); });
    box.exec();
}

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("kavrin"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
    // Wayland finds the icon and the launcher entry through the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrin"));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/kavrin/kavrin-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace

int main(int argc, char* argv[]) {
    // First of all: from here on SIGTERM, SIGHUP and SIGINT end the program through the
    // window's own close, so the selection is saved and a running worker stopped.
    kavrin::SignalBridge stopSignals;

    // Before anything is shown: a second copy ends at once, silently.
    auto instance = kavrin::SingleInstance::Acquire("Kavrin_Search");
    if (instance.heldElsewhere) return 1;

    QApplication application(argc, argv);
    // Before any widget: every standard button and dialog speaks Japanese like the window.
    const auto qtTexts = kavrin::InstallQtTranslations();
    SetUpApplication();
    stopSignals.Listen();

    if (!instance) {
        ShowError(QString::fromUtf8(kLockFailedText)
                      .arg(QString::fromLocal8Bit(instance.failure.c_str())),
                  stopSignals);
        return 1;
    }

    try {
        kavrin::TFrmMain FrmMain;
        QObject::connect(&stopSignals, &kavrin::SignalBridge::stopRequested, &FrmMain,
                         [&FrmMain] { FrmMain.CloseWithoutAsking(); });
        FrmMain.show();
        QApplication::exec();
        // Leaving the scope ends any worker still running before the lock is released.
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()), stopSignals);
    } catch (...) {
        ShowError(QString(), stopSignals);
    }
    return 0;
}
