#pragma once

// Fakes and helpers for the window's tests: scripted dialogs, a recording launcher progress,
// a temporary folder, a window built with them, and runs of that window.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckListBox.h"
#include "app/Dialogs.h"
#include "app/TFrmMain.h"
#include "app/W7Taskbar.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kavrin::test {

struct ShownMessage {
    QString text;
    QString caption;
    MessageStyle style;
    bool withCancel = false;  // a Yes/No/Cancel question
};

class FakeDialogs : public Dialogs {
public:
    // Decides each question; the default answers No.
    std::function<bool(const ShownMessage&)> answer = [](const ShownMessage&) { return false; };
    // Decides each Yes/No/Cancel question; the default calls it off.
    std::function<Answer(const ShownMessage&)> answerWithCancel = [](const ShownMessage&) {
        return Answer::Cancel;
    };
    // What the save dialog returns (empty: cancelled), and the file type the user chose there
    // (empty: the one it opened with).
    QString saveAnswer;
    QString saveAnswerFileType;

    std::vector<ShownMessage> messages;
    std::vector<QString> saveDefaults;
    std::vector<QString> opened;
    std::vector<QString> inputAnswers;
    std::vector<ShownMessage> inputs;    // title as caption, label as text
    std::vector<QString> inputInitials;  // the text each input dialog opened with
    std::vector<QString> inputRefusals;  // why its check refused that text (empty: it did not)

    bool MessageBox(const QString& text, const QString& caption, MessageStyle style) override {
        messages.push_back({text, caption, style, false});
        return answer(messages.back());
    }
    // Kept with the other messages, in the order shown.
    Answer YesNoCancel(const QString& text, const QString& caption) override {
        messages.push_back({text, caption, MessageStyle::Question, true});
        return answerWithCancel(messages.back());
    }
    QString SaveFileName(const QString& title, const QString& filter, const QString& defaultName,
                         QString& selectedFilter) override {
        saveTitle = title;
        saveFilter = filter;
        saveDefaults.push_back(defaultName);
        saveOpenedFileTypes.push_back(selectedFilter);
        if (!saveAnswerFileType.isEmpty()) selectedFilter = saveAnswerFileType;
        return saveAnswer;
    }
    // Whether the desktop has a program to open files with.
    bool openSucceeds = true;
    bool OpenFile(const QString& path) override {
        opened.push_back(path);
        return openSucceeds;
    }
    // Answers the input dialogs in turn; a null string, or running out of answers, cancels.
    std::optional<QString> InputText(const QString& title, const QString& label,
                                     const QString& initial, const TextCheck& check) override {
        inputs.push_back({label, title, MessageStyle::Notice, false});
        inputInitials.push_back(initial);
        inputRefusals.push_back(check ? check(initial) : QString());
        if (inputs.size() > inputAnswers.size() || inputAnswers[inputs.size() - 1].isNull()) {
            return std::nullopt;
        }
        return inputAnswers[inputs.size() - 1];
    }

    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (const auto& message : messages)
            captions.push_back(message.caption);
        return captions;
    }

    QString saveTitle;
    QString saveFilter;
    std::vector<QString> saveOpenedFileTypes;  // the file type each save dialog opened with
};

class FakeTaskbar : public W7Taskbar {
public:
    explicit FakeTaskbar(bool ready) : ready_(ready) {}

    bool InitializeTaskbarAPI() override { return ready_; }
    bool SetTaskbarProgressState(TTaskBarProgressState state) override {
        states.push_back(state);
        return ready_;
    }
    bool SetTaskbarProgressValue(std::int64_t completed, std::int64_t total) override {
        values.emplace_back(completed, total);
        return ready_;
    }

    std::vector<TTaskBarProgressState> states;
    std::vector<std::pair<std::int64_t, std::int64_t>> values;

private:
    bool ready_;
};

// A window over a temporary settings file, with fake dialogs and launcher progress.
struct WindowHarness {
    // siteRoot: none takes SiteRoot from the harness's settings file.
    explicit WindowHarness(std::optional<std::string> siteRoot = "http://127.0.0.1:9",
                           bool taskbarReady = true,
                           std::chrono::milliseconds pause = std::chrono::milliseconds{0})
        : taskbar(std::make_shared<FakeTaskbar>(taskbarReady)) {
        TFrmMainOptions options;
        options.settingsPath = SettingsPath();
        options.siteRoot = std::move(siteRoot);
        options.pause = pause;
        options.fetchLimits.connectTimeout = std::chrono::milliseconds{5000};
        options.retryUnit = std::chrono::milliseconds{1};
        options.dialogs = dialogs;
        options.taskbar = taskbar;
        options.quitApplication = [this] { ++quitCalls; };
        form = std::make_unique<TFrmMain>(std::move(options));
    }

    std::filesystem::path SettingsPath() const { return folder / "kavrin.ini"; }

    TempFolder folder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeTaskbar> taskbar;
    int quitCalls = 0;
    std::unique_ptr<TFrmMain> form;
};

// ---- Runs of the window ----

// Generous: a run on the loopback ends far sooner; this only stops a hung test.
inline constexpr int kRunLimitMs = 60'000;

inline QString OutputIn(const WindowHarness& harness, const std::string& name) {
    return QString::fromStdString((harness.folder / name).string());
}

// Ticks areas (list indexes) and the first category, and starts a run into name in the
// harness's folder.
inline void Start(WindowHarness& harness, const std::vector<int>& areas, const std::string& name) {
    for (const int area : areas)
        harness.form->lstArea->SetChecked(area, true);
    harness.form->lstCtgr->SetChecked(0, true);
    harness.dialogs->saveAnswer = OutputIn(harness, name);
    harness.form->btnAction->click();
}

inline bool WaitUntilIdle(WindowHarness& harness) {
    return QTest::qWaitFor([&] { return !harness.form->btnCancel->isEnabled(); }, kRunLimitMs);
}

// Waits until the status line shows at least one handled venue.
inline bool WaitForVenues(WindowHarness& harness) {
    static const QRegularExpression handled(QString::fromUtf8(" ([1-9][0-9]*)件/"));
    return QTest::qWaitFor(
        [&] { return handled.match(harness.form->lblStatus->text()).hasMatch(); }, kRunLimitMs);
}

inline int CsvLines(const std::filesystem::path& path) {
    const std::string text = ReadBytes(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace kavrin::test
