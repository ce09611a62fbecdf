#include "app/TFrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/CheckListBox.h"
#include "app/RememberedSelection.h"
#include "app/SettingProblemText.h"
#include "app/WindowTexts.h"
#include "common/settings/IniFile.h"
#include "common/settings/Selection.h"
#include "common/settings/SettingsLocation.h"
#include "crawl/ResolveRunSettings.h"
#include "crawl/TMyThread.h"

namespace kavrin {

namespace {

// Posted to the window once it is shown: the remembered selection is loaded after the first
// paint, so the window appears at once.
const QEvent::Type kLoadSelectionEvent = static_cast<QEvent::Type>(QEvent::User + 100);

// Run-state codes.
constexpr int kRunning = 0;
constexpr int kNoRows = 1;
constexpr int kCancelled = 2;
constexpr int kCloseConfirmed = 5;
constexpr int kClosing = 6;

// What the window gives every run besides its lists.
RunRequest WindowRequest(const TFrmMainOptions& options) {
    RunRequest request;
    request.origin = SettingOrigin::Window;
    request.siteRoot = options.siteRoot;
    request.pause = options.pause;
    request.fetchLimits = options.fetchLimits;
    request.retryUnit = options.retryUnit;
    return request;
}

template <std::size_t N>
std::array<bool, N> Ticked(const CheckListBox& list) {
    std::array<bool, N> ticked{};
    for (int i = 0; i < list.Count() && static_cast<std::size_t>(i) < N; ++i)
        ticked[static_cast<std::size_t>(i)] = list.Checked(i);
    return ticked;
}

}  // namespace

TFrmMain::TFrmMain(TFrmMainOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      options_(std::move(options)),
      settingsPath_(options_.settingsPath.empty() ? SettingsFilePath() : options_.settingsPath),
      dialogs_(options_.dialogs ? options_.dialogs : std::make_shared<QtDialogs>(this)),
      taskbar_(options_.taskbar ? options_.taskbar : std::make_shared<W7Taskbar>()),
      preparation_(*dialogs_, settingsPath_, WindowRequest(options_)),
      report_(*dialogs_, *this),
      workers_(*this, *this, options_.pageSource),
      progressClock_(new QTimer(this)) {
    CreateControls();
    FormCreate();
    progressClock_->setInterval(1000);
    connect(progressClock_, &QTimer::timeout, this, [this] { ShowRunProgress(); });
}

TFrmMain::~TFrmMain() {
    BeginShutdown();
    FThread = nullptr;
    // Out of sight first: a worker given up on may still take a moment to end (workers_ joins
    // them all when it goes).
    hide();
    if (SavedCursor) QGuiApplication::restoreOverrideCursor();
}

bool TFrmMain::event(QEvent* event) {
    if (event->type() == kLoadSelectionEvent) {
        LoadSelection();
        return true;
    }
    return QWidget::event(event);
}

void TFrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (selectionLoadPosted_) return;
    selectionLoadPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kLoadSelectionEvent));
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    if (closing_ || FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- Remembered selection ----

void TFrmMain::LoadSelection() {
    const IniFile settings(settingsPath_);
    if (const auto problem = SettingsFileProblem(settings)) {
        Ask(SettingProblemText(*problem), Text(texts::kErrorCaption), MessageStyle::Notice);
    }
    LoadRememberedList(settings, kCategoryKey, *lstCtgr, *chkCtgr);
    LoadRememberedList(settings, kAreaKey, *lstArea, *chkArea);
}

void TFrmMain::SaveSelection() {
    SaveRememberedSelection(settingsPath_, *lstCtgr, *lstArea);
}

// ---- Run control ----

bool TFrmMain::FBusy() const {
    return workers_.Busy();
}

bool TFrmMain::Ask(const QString& text, const QString& caption, MessageStyle style) {
    return dialogs_->MessageBox(text, caption, style);
}

void TFrmMain::btnActionClick() {
    auto prepared =
        preparation_.Prepare(Ticked<kPrefectureCount>(*lstArea), Ticked<kCategoryCount>(*lstCtgr));
    if (!prepared) return;
    FOutputPath_ = prepared->outputPath;

    RunState_ = kRunning;
    SavedCursor = QGuiApplication::overrideCursor() ? *QGuiApplication::overrideCursor()
                                                    : QCursor(Qt::ArrowCursor);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    SetControlsRunning(true);
    progress_.emplace(RunProgress::Clock::now());
    prgBar->setValue(prgBar->minimum());
    lblStatus->setForegroundRole(QPalette::WindowText);
    SetStatusCaption(Text(texts::kFetchingText));
    lblStatus->repaint();
    if (!FThread) StartWorker(std::move(*prepared));
}

void TFrmMain::SetControlsRunning(bool running) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{chkArea, chkCtgr, lstArea, lstCtgr, btnAction}) {
        control->setEnabled(!running);
    }
    btnCancel->setEnabled(running);
}

void TFrmMain::SetStatusCaption(const QString& text) {
    lblStatus->setText(text);
}

void TFrmMain::StartWorker(PreparedRun run) {
    endOutcome_.reset();
    settled_.reset();
    runSiteRoot_ = run.settings.siteRoot;
    try {
        FThread = &workers_.Start(std::move(run.settings), std::move(*run.part),
                                  QFile::encodeName(run.outputPath).toStdString(),
                                  std::move(run.continued));
    } catch (const std::exception& error) {
        FThread = nullptr;
        RunOutcome failed;
        failed.csvCreated = false;
        failed.unexpectedError = error.what();
        endOutcome_ = failed;
        RunState_ = kNoRows;
        FinishRun(RunState_);
    }
}

void TFrmMain::btnCancelClick() {
    const bool busy = FBusy();
    if (RunState_ == kRunning && busy) {
        // A stop signal may have closed the window while the question was open.
        if (Ask(Text(texts::kCancelText), Text(texts::kCancelCaption), MessageStyle::Question) &&
            RunState_ == kRunning) {
            RunState_ = kCancelled;
            if (FThread) FThread->Terminate();
        }
        return;
    }
    if (RunState_ == kCloseConfirmed && busy) {
        if (FThread) FThread->Terminate();
        RunState_ = kClosing;
        return;
    }
    if (RunState_ == kRunning) {  // the worker has ended
        const bool rowsWritten = workers_.RowsWritten();
        FThread = nullptr;
        workers_.RetireCurrent();
        if (!rowsWritten) RunState_ = kNoRows;
        FinishRun(RunState_);
        return;
    }
    // 1, 2, 5 or 6 after the worker's end; or 1, 2 or 6 while it is still finishing, in which
    // case the window ends the run now and leaves the worker to stop on its own.
    if (busy && FThread) FThread->Terminate();
    FThread = nullptr;
    workers_.RetireCurrent();
    FinishRun(RunState_);
}

bool TFrmMain::FormCloseQuery() {
    // A run is in progress exactly while cancel is enabled.
    if (!btnCancel->isEnabled()) {
        SaveSelection();
        return true;
    }
    if (Ask(Text(texts::kCloseText), Text(texts::kCloseCaption), MessageStyle::Question)) {
        ConfirmClose();
    }
    return false;
}

void TFrmMain::ConfirmClose() {
    // The toggle brings every confirmed close to the cancel handler as 5.
    RunState_ = RunState_ == kCloseConfirmed ? kClosing : kCloseConfirmed;
    // Called directly, not through the button: the worker may have ended while the question
    // was open, and then this must end the program at once.
    btnCancelClick();
}

void TFrmMain::CloseWithoutAsking() {
    if (closing_) return;
    if (btnCancel->isEnabled()) {
        // Once closing, the run's end brings the program's end; another stop changes nothing.
        if (RunState_ != kCloseConfirmed && RunState_ != kClosing) ConfirmClose();
        return;
    }
    EndProgram();
}

void TFrmMain::BeginShutdown() {
    closing_ = true;
    workers_.BeginShutdown();
}

void TFrmMain::EndProgram() {
    btnCancel->setEnabled(false);
    SaveSelection();
    BeginShutdown();
    if (options_.quitApplication) {
        options_.quitApplication();
    } else {
        QCoreApplication::quit();
    }
}

void TFrmMain::ReportEndOfRun(const RunOutcome& outcome) {
    endOutcome_ = outcome;
    // The worker has closed the part file and waits: the rows take the file's place now.
    settled_ = workers_.SettleCurrent(outcome);
    workers_.MarkEnded();
    btnCancelClick();
}

void TFrmMain::FinishRun(int code) {
    if (SavedCursor) {
        QGuiApplication::restoreOverrideCursor();
        SavedCursor.reset();
    }
    if (code == kCloseConfirmed || code == kClosing) {
        EndProgram();
        return;
    }
    EndedRun ended{endOutcome_, settled_, code == kCancelled, FOutputPath_, runSiteRoot_};
    if (progress_) {
        progress_->Finish(RunProgress::Clock::now(), code == kRunning || code == kNoRows);
        ended.elapsed = progress_->Elapsed(RunProgress::Clock::now());
        ShowRunProgress();
    }
    progressClock_->stop();
    const bool reportResult = report_.ReportFailures(ended);
    if (reportResult && code == kRunning) {
        report_.ReportCompleted(ended);
    } else if (reportResult && code == kNoRows) {
        report_.ReportNothingFound(ended);
    } else if (reportResult && code == kCancelled) {
        report_.ReportCancelled(ended);
    }
    if (FTaskbarReady_) taskbar_->SetTaskbarProgressState(TTaskBarProgressState::tbpsNone);
    SetStatusCaption(QString());
    progress_.reset();
    prgBar->setTextVisible(false);
    prgBar->setAccessibleName(QString());
    prgBar->setValue(0);
    SetControlsRunning(false);
    // The worker whose end this was returns from its last call right after us.
    QMetaObject::invokeMethod(
        this, [this] { workers_.JoinFinished(); }, Qt::QueuedConnection);
}

// ---- Progress display ----

void TFrmMain::SetUpProgress(const CrawlCounters& counters) {
    prgBar->setRange(0, std::max(counters.AreaCount, 0));
    prgBar->setValue(0);
    prgBarStep_ = 1;
    if (progress_) progress_->SetUp(counters);
    ShowRunProgress();
    progressClock_->start();
}

void TFrmMain::StepProgress(const CrawlCounters& counters) {
    prgBar->setValue(std::min(prgBar->value() + prgBarStep_, prgBar->maximum()));
    if (FTaskbarReady_) taskbar_->SetTaskbarProgressValue(prgBar->value(), prgBar->maximum());
    if (progress_) progress_->Step(counters);
    ShowRunProgress();
}

// The whole run on the bar, as its text; screen readers get the same text as the bar's name.
void TFrmMain::ShowRunProgress() {
    if (!progress_) return;
    const QString text = progress_->Text(RunProgress::Clock::now());
    prgBar->setFormat(text);
    prgBar->setTextVisible(true);
    prgBar->setAccessibleName(text);
}

void TFrmMain::ShowStatusText(const CrawlCounters& counters) {
    if (progress_) progress_->Status(counters);
    ShowRunProgress();
    const bool known = counters.CurrentArea >= 0 && counters.CurrentArea < lstArea->Count();
    const QString name = known ? lstArea->item(counters.CurrentArea)->text() : QString();
    // A retry before the prefecture's result list has been read: there are no counts yet.
    const bool listRetry =
        counters.Retry > 0 && counters.TotalCount == 0 && counters.DoneCount == 0;
    QString text =
        name + (listRetry ? Text(texts::kListRetryMiddle)
                          : Text(texts::kStatusMiddle) + QString::number(counters.DoneCount) +
                                Text(texts::kStatusDone) + QString::number(counters.TotalCount) +
                                Text(texts::kStatusTotal));
    if (counters.Retry > 0) {
        text += Text(texts::kRetryMiddle) + QString::number(counters.Retry) + '/' +
                QString::number(counters.Retries);
    }
    SetStatusCaption(text);
}

}  // namespace kavrin
