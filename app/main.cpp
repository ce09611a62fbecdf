// The program's entry: one copy per user, one window, the event loop.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <exception>

#include "app/SingleInstance.h"
#include "app/TFrmMain.h"

namespace {

constexpr auto kTitle = "カヴリン結婚式場情報取得ソフト";

void ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kTitle), message, QMessageBox::Ok);
    box.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything is shown: a second copy ends at once, silently.
    const auto instance = kavrin::SingleInstance::Acquire("Kavrin_Search");
    if (!instance) return 1;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrin"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
    // Wayland finds the icon and the launcher entry through the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrin"));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/kavrin/kavrin-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);

    try {
        kavrin::TFrmMain FrmMain;
        FrmMain.show();
        QApplication::exec();
        // Leaving the scope ends any worker still running before the lock is released.
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return 0;
}
