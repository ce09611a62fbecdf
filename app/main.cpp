// The program's entry: one copy per user, one window, the event loop.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/HelpText.h"
#include "app/LockFailureText.h"
#include "app/QtTranslations.h"
#include "app/SignalBridge.h"
#include "app/SingleInstance.h"
#include "app/TFrmMain.h"
#include "app/TerminalText.h"
#include "app/WindowRaiser.h"
#include "app/WindowTexts.h"
#include "common/settings/IniFile.h"
#include "common/settings/SettingsLocation.h"
#include "common/settings/SiteRoot.h"
#include "common/text/UserLanguage.h"

namespace {

// A stop signal closes the box as an answer would: outside the main loop, quitting the
// application would not end the box's own loop.
void ShowError(const QString& message, kavrin::SignalBridge& stopSignals) {
    QMessageBox box(QMessageBox::Critical, kavrin::Text(kavrin::texts::kTitle), message,
                    QMessageBox::Ok);
    QObject::connect(&stopSignals, &kavrin::SignalBridge::stopRequested, &box,
                     [&box] { box.done(QMessageBox::Ok); });
    box.exec();
}

// "--site-root URL" or "--site-root=URL": the site's address to save before the window opens.
std::optional<std::string> SiteRootArgument(int argc, char* argv[]) {
    constexpr std::string_view kOption = "--site-root";
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kOption) {
            // Without its value it is still asked for: an empty address, refused as such.
            value = i + 1 < argc ? argv[++i] : "";
        } else if (arg.starts_with(kOption) && arg.substr(kOption.size()).starts_with('=')) {
            value = std::string(arg.substr(kOption.size() + 1));
        }
    }
    return value;
}

// Saves a valid address as SiteRoot; false, with a message on stderr, otherwise.
bool SaveSiteRoot(const std::string& given) {
    const auto checked = kavrin::CheckSiteRoot(given);
    if (!checked.Valid()) {
        std::cerr << kavrin::SiteRootRefusedText(kavrin::EnvironmentSelectsJapanese(), given,
                                                 checked.fault);
        return false;
    }
    const auto path = kavrin::SettingsFilePath();
    if (!kavrin::EnsureSettingsFolder(path) ||
        !kavrin::IniFile(path).WriteString(kavrin::kConfigSection, kavrin::kSiteRootKey,
                                           checked.address)) {
        std::cerr << kavrin::SiteRootNotSavedText(kavrin::EnvironmentSelectsJapanese(), path);
        return false;
    }
    return true;
}

// Writes an answer on stdout; false, said on stderr, when it did not get there (a full disk,
// a closed pipe), so that a lost answer never passes for one given.
bool PrintAnswer(const std::string& text) {
    std::cout << text << std::flush;
    if (std::cout) return true;
    const int error = errno;
    std::cerr << kavrin::WriteErrorText(kavrin::EnvironmentSelectsJapanese(), error);
    return false;
}

// --help and --version answer on stdout without opening a window: the exit status when one
// was given.
std::optional<int> AnswerInfoOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        std::string answer;
        if (std::strcmp(argv[i], "--version") == 0) {
            answer = std::string("kavrin ") + KAVRIN_VERSION + "\n";
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            answer = kavrin::WindowHelpText(kavrin::EnvironmentSelectsJapanese(),
                                            kavrin::SettingsFilePath());
        } else {
            continue;
        }
        return PrintAnswer(answer) ? 0 : 1;
    }
    return std::nullopt;
}

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("kavrin"));
    QApplication::setApplicationDisplayName(kavrin::Text(kavrin::texts::kTitle));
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
    // The system's reasons in the user's language from the first message on; QApplication
    // takes the same locale later.
    std::setlocale(LC_ALL, "");
    if (const auto answered = AnswerInfoOption(argc, argv)) return *answered;

    // First of all: from here on SIGTERM, SIGHUP and SIGINT end the program through the
    // window's own close, so the selection is saved and a running worker stopped.
    kavrin::SignalBridge stopSignals;

    // Saved before the single-instance check: a window already open takes it at its next run.
    if (const auto siteRoot = SiteRootArgument(argc, argv); siteRoot && !SaveSiteRoot(*siteRoot)) {
        return 2;
    }

    // Before anything is shown: a second copy asks the first to come to the front and ends.
    auto instance = kavrin::SingleInstance::Acquire("Kavrin_Search");
    if (instance.heldElsewhere) {
        const QCoreApplication messenger(argc, argv);
        kavrin::AskRunningCopyToRaise();
        return 1;
    }

    QApplication application(argc, argv);
    // Before any widget: every standard button and dialog speaks Japanese like the window.
    const auto qtTexts = kavrin::InstallQtTranslations();
    SetUpApplication();
    stopSignals.Listen();

    if (instance.failure) {
        ShowError(kavrin::LockFailureText(*instance.failure), stopSignals);
        return 1;
    }

    try {
        kavrin::TFrmMain FrmMain;
        QObject::connect(&stopSignals, &kavrin::SignalBridge::stopRequested, &FrmMain,
                         [&FrmMain] { FrmMain.CloseWithoutAsking(); });
        const kavrin::WindowRaiser raiser(FrmMain);
        FrmMain.show();
        QApplication::exec();
        // Leaving the scope ends any worker still running before the lock is released.
    } catch (const std::exception& error) {
        ShowError(kavrin::Text(kavrin::texts::kWindowFailedText)
                      .arg(QString::fromLocal8Bit(error.what())),
                  stopSignals);
        return 1;
    } catch (...) {
        ShowError(kavrin::Text(kavrin::texts::kWindowFailedText).arg(QString()).trimmed(),
                  stopSignals);
        return 1;
    }
    return 0;
}
