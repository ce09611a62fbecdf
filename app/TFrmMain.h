#pragma once

#include <QCursor>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/EndOfRunReport.h"
#include "app/RunLink.h"
#include "app/RunPreparation.h"
#include "app/RunProgress.h"
#include "app/RunWorkers.h"
#include "app/W7Taskbar.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PageSource.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kavrin {

class CheckListBox;
class TMyThread;

// What the window is given from outside; everything has a default for the real program.
struct TFrmMainOptions {
    std::filesystem::path settingsPath;   // empty: SettingsFilePath()
    std::optional<std::string> siteRoot;  // none: the settings file's SiteRoot, else default
    std::chrono::milliseconds pause = kDefaultPause;
    FetchLimits fetchLimits;
    std::chrono::milliseconds retryUnit{1000};  // a "second" of the retry waits (tests shorten it)
    std::shared_ptr<Dialogs> dialogs;           // none: the real dialogs
    std::shared_ptr<W7Taskbar> taskbar;         // none: the desktop's launcher progress
    std::function<void()> quitApplication;      // none: QCoreApplication::quit
    std::function<std::unique_ptr<PageSource>()> pageSource;  // none: HTTP (tests)
};

// The main window: two check lists with their select-all boxes, start and cancel, a status
// line and a progress bar. It starts one worker per run and reports how the run ended.
class TFrmMain : public QWidget, private RunDisplay {
    Q_OBJECT

public:
    explicit TFrmMain(TFrmMainOptions options = {}, QWidget* parent = nullptr);
    // Ends any worker still running; no call of it reaches the window any more.
    ~TFrmMain() override;

    // Remembered selection (main thread).
    void LoadSelection();
    void SaveSelection();

    // Run control.
    void btnActionClick();
    void btnCancelClick();
    void FinishRun(int code);
    // A stop asked for from outside (a signal): a close already confirmed. Idle, the selection
    // is saved and the program ends; during a run, the run is stopped and the program ends
    // once its worker has reported the end.
    void CloseWithoutAsking();

    // The progress operations a run's worker has the main thread execute.
    void SetUpProgress(const CrawlCounters& counters) override;
    void StepProgress(const CrawlCounters& counters) override;
    void ShowStatusText(const CrawlCounters& counters) override;
    void ReportEndOfRun(const RunOutcome& outcome) override;

    int RunState() const { return RunState_; }
    const QString& FOutputPath() const { return FOutputPath_; }
    bool FTaskbarReady() const { return FTaskbarReady_; }
    // A run counts as busy from the creation of its worker until its end-of-run call.
    bool FBusy() const;
    bool HasWorker() const { return FThread != nullptr; }
    // True once the program has begun to end (a confirmed close during a run has finished).
    bool Closing() const { return closing_; }

    // The controls, by their names.
    QLabel* lblStatus;
    QPushButton* btnAction;
    QPushButton* btnCancel;
    QCheckBox* chkArea;
    CheckListBox* lstArea;
    QCheckBox* chkCtgr;
    CheckListBox* lstCtgr;
    QProgressBar* prgBar;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The form: its controls, their layout and their handlers (TFrmMainForm.cpp).
    void CreateControls();
    void FormCreate();
    void chkAreaClick();
    void chkCtgrClick();
    void lstAreaClickCheck();
    void lstCtgrClickCheck();
    bool FormCloseQuery();
    void ConfirmClose();

    void SetControlsRunning(bool running);
    void SetStatusCaption(const QString& text);
    void ShowRunProgress();
    void StartWorker(PreparedRun run);
    void BeginShutdown();
    void EndProgram();

    bool Ask(const QString& text, const QString& caption, MessageStyle style);

    TFrmMainOptions options_;
    std::filesystem::path settingsPath_;
    std::shared_ptr<Dialogs> dialogs_;
    std::shared_ptr<W7Taskbar> taskbar_;
    RunPreparation preparation_;
    EndOfRunReport report_;
    RunWorkers workers_;

    TMyThread* FThread = nullptr;  // the running worker, owned by workers_
    std::string runSiteRoot_;
    std::optional<RunOutcome> endOutcome_;  // of the current run, once reported
    std::optional<SettledOutput> settled_;  // what became of its file, once reported
    std::optional<RunProgress> progress_;   // of the current run
    QTimer* progressClock_;                 // keeps the bar's elapsed time going

    int RunState_ = 0;
    std::optional<QCursor> SavedCursor;  // the cursor before the run, while a run holds ours
    bool FTaskbarReady_ = false;
    QString FOutputPath_;
    int prgBarStep_ = 10;
    bool selectionLoadPosted_ = false;
    bool closing_ = false;
};

}  // namespace kavrin
