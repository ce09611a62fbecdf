#include "app/TFrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/CheckListBox.h"
#include "common/settings/IniFile.h"
#include "common/settings/LastFolder.h"
#include "common/settings/RetrySetting.h"
#include "common/settings/Selection.h"
#include "common/settings/SettingsLocation.h"
#include "common/settings/SiteRoot.h"
#include "crawl/Catalog.h"
#include "crawl/OutputFileName.h"
#include "crawl/TMyThread.h"

namespace kavrin {

namespace {

// Posted to the window once it is shown: the remembered selection is loaded after the first
// paint, so the window appears at once.
const QEvent::Type kLoadSelectionEvent = static_cast<QEvent::Type>(QEvent::User + 100);

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr auto kTitle = "カヴリン結婚式場情報取得ソフト";
constexpr auto kSaveTitle = "取得情報の保存先を指定してください";
constexpr auto kSaveFilter = "CSVファイル (*.csv)";
constexpr auto kFetchingText = "ページ情報を取得中です。しばらくお待ちください。";
constexpr auto kStatusMiddle = " - 結婚式場情報 取得中 ";
constexpr auto kInitialStatus = "\u3000\u3000";

constexpr auto kErrorCaption = "Error";
constexpr auto kNoAreaText = "都道府県は１つ以上を選択してください。";              // M1
constexpr auto kNoCategoryText = "式場の形式・条件は１つ以上を選択してください。";  // M2
constexpr auto kInUseText =
    "選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。";  // M3
constexpr auto kCancelText = "取得処理を中断します。\nよろしいですか？";                   // M4
constexpr auto kCancelCaption = "中断確認";
constexpr auto kCloseText = "取得処理の実行中ですが終了しますか？";  // M5
constexpr auto kCloseCaption = "終了確認";
constexpr auto kDoneText =
    "結婚式場情報の取得が完了しました。\n保存したファイルを開きますか？";  // M6
constexpr auto kDoneCaption = "処理確認";
constexpr auto kFileGoneText = "該当するファイルが見つかりませんでした。";     // M7
constexpr auto kNothingText = "該当する結婚式場情報は見つかりませんでした。";  // M8
constexpr auto kNothingCaption = "検索終了";
constexpr auto kOverwriteText = "%1 は既に存在します。\n上書きしますか？";
constexpr auto kOverwriteCaption = "上書き確認";
constexpr auto kFetchFailedText =
    "%1 件のページを取得できませんでした。\nネットワーク接続と接続先（SiteRoot: "
    "%2）を確認してください。";
constexpr auto kCreateFailedText = "出力ファイルを作成できませんでした。\n%1";
constexpr auto kWriteFailedText = "出力ファイルへの書き込みに失敗しました。\n%1";
constexpr auto kUnexpectedText = "取得処理中にエラーが発生しました。\n%1";
constexpr auto kUnreadListText =
    "次の都道府県の検索結果を読み取れませんでした：%1\nサイトの構成が変わった可能性があります。";
constexpr auto kShortfallText =
    "次の都道府県では、表示された件数の一部しか取得できませんでした：%1";
constexpr auto kShortfallLine = "%1（%2件中%3件）";
constexpr auto kSiteRootTitle = "接続先の設定";
constexpr auto kSiteRootPrompt =
    "取得先サイトのアドレスを入力してください（例: https://www.example.jp）";
constexpr auto kBadSiteRootText = "接続先のアドレスが正しくありません。\n%1";
constexpr auto kRetryMiddle = " 再試行 ";

// Run-state codes.
constexpr int kRunning = 0;
constexpr int kNoRows = 1;
constexpr int kCancelled = 2;
constexpr int kCloseConfirmed = 5;
constexpr int kClosing = 6;

// Right edge of the status line, which is sized to its text.
constexpr int kStatusRight = 333;
constexpr int kStatusTop = 291;

QFont GothicFont(int pixelSize) {
    QFont font;
    font.setFamilies({Text("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    return font;
}

template <std::size_t N>
QStringList ItemTexts(const std::array<std::string_view, N>& names) {
    QStringList texts;
    for (const auto name : names) {
        texts << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return texts;
}

std::vector<bool> TickStates(const CheckListBox& list) {
    std::vector<bool> ticked;
    for (int i = 0; i < list.Count(); ++i)
        ticked.push_back(list.Checked(i));
    return ticked;
}

bool AnyTicked(const CheckListBox& list) {
    return list.FirstChecked() >= 0;
}

// A checkbox sized as given, or wider when its caption needs more in this font.
void PlaceCheckBox(QCheckBox* box, int left, int top, int width, int height) {
    box->setGeometry(left, top, std::max(width, box->sizeHint().width()), height);
}

// Ticks the items the value marks and returns the index to highlight.
void LoadList(const IniFile& settings, std::string_view key, CheckListBox& list,
              QCheckBox& selectAll) {
    const std::string value = settings.ReadString(kConfigSection, key, "");
    int highlight = 0;
    if (!value.empty()) {
        const auto ticked = DecodeSelection(value, static_cast<std::size_t>(list.Count()));
        int tickedCount = 0;
        for (int i = 0; i < list.Count(); ++i) {
            if (!ticked[static_cast<std::size_t>(i)]) continue;
            list.SetChecked(i, true);
            ++tickedCount;
        }
        highlight = std::max(list.FirstChecked(), 0);
        // Runs the select-all handler, which ticks everything and focuses the list.
        if (tickedCount == list.Count()) selectAll.setChecked(true);
    }
    list.setCurrentRow(highlight);
}

// The run's site address, checked before a run starts; the window's option wins over the
// settings file.
CheckedSiteRoot RunSiteRoot(const TFrmMainOptions& options,
                            const std::filesystem::path& settingsPath) {
    if (!options.siteRoot) return ReadCheckedSiteRoot(IniFile(settingsPath));
    if (auto valid = ValidSiteRoot(*options.siteRoot)) return {std::move(*valid), {}};
    return {{},
            "SiteRoot \"" + *options.siteRoot + "\" is not a site address (" +
                std::string(kSiteRootForm) + ")"};
}

// Where the save dialog opens: the folder of the last CSV file, else the user's documents, else
// home. Never the working directory, which is wherever the program happened to be started.
QString SaveDialogFolder(const std::filesystem::path& settingsPath) {
    const QString last = QString::fromStdString(ReadLastFolder(IniFile(settingsPath)));
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt's dialog would fall back to the working directory for a missing folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

}  // namespace

TFrmMain::TFrmMain(TFrmMainOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      options_(std::move(options)),
      settingsPath_(options_.settingsPath.empty() ? SettingsFilePath() : options_.settingsPath),
      dialogs_(options_.dialogs ? options_.dialogs : std::make_shared<QtDialogs>(this)),
      taskbar_(options_.taskbar ? options_.taskbar : std::make_shared<W7Taskbar>()) {
    CreateControls();
    FormCreate();
}

TFrmMain::~TFrmMain() {
    BeginShutdown();
    if (current_.thread) retired_.push_back(std::move(current_));
    FThread = nullptr;
    // Out of sight first: a worker given up on may still take a moment to end.
    hide();
    JoinAllRetiredRuns();
    if (SavedCursor) QGuiApplication::restoreOverrideCursor();
}

void TFrmMain::CreateControls() {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(Text(kTitle));
    setFixedSize(341, 320);
    setFont(GothicFont(12));
    setBackgroundRole(QPalette::Button);  // the button face colour
    setAutoFillBackground(true);

    // Created in tab order.
    chkArea = new QCheckBox(Text(" 所在地の選択 : "), this);
    chkArea->setObjectName(QStringLiteral("chkArea"));
    PlaceCheckBox(chkArea, 11, 8, 110, 17);

    lstArea = new CheckListBox(ItemTexts(kPrefectureNames), this);
    lstArea->setObjectName(QStringLiteral("lstArea"));
    lstArea->setGeometry(8, 28, 140, 197);

    chkCtgr = new QCheckBox(Text(" 式場の形式・条件選択 : "), this);
    chkCtgr->setObjectName(QStringLiteral("chkCtgr"));
    PlaceCheckBox(chkCtgr, 156, 8, 149, 17);

    lstCtgr = new CheckListBox(ItemTexts(kCategoryNames), this);
    lstCtgr->setObjectName(QStringLiteral("lstCtgr"));
    lstCtgr->setGeometry(153, 28, 180, 260);

    for (CheckListBox* list : {lstArea, lstCtgr})
        list->setFont(GothicFont(13));

    btnAction = new QPushButton(Text("取得開始 (&R)"), this);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setGeometry(8, 230, 140, 28);

    btnCancel = new QPushButton(Text("キャンセル (&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(8, 258, 140, 28);
    btnCancel->setEnabled(false);

    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setGeometry(0, 304, 341, 16);
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setForegroundRole(QPalette::WindowText);
    SetStatusCaption(Text(kInitialStatus));

    setTabOrder(chkArea, lstArea);
    setTabOrder(lstArea, chkCtgr);
    setTabOrder(chkCtgr, lstCtgr);
    setTabOrder(lstCtgr, btnAction);
    setTabOrder(btnAction, btnCancel);

    connect(chkArea, &QCheckBox::toggled, this, [this] { chkAreaClick(); });
    connect(chkCtgr, &QCheckBox::toggled, this, [this] { chkCtgrClick(); });
    connect(lstArea, &CheckListBox::clickCheck, this, [this] { lstAreaClickCheck(); });
    connect(lstCtgr, &CheckListBox::clickCheck, this, [this] { lstCtgrClickCheck(); });
    connect(btnAction, &QPushButton::clicked, this, [this] { btnActionClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TFrmMain::FormCreate() {
    // Any desktop with a session bus may show launcher progress; there is no version test.
    FTaskbarReady_ = taskbar_->InitializeTaskbarAPI();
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

// ---- Select-all coupling ----

void TFrmMain::chkAreaClick() {
    for (int i = 0; i < lstArea->Count(); ++i)
        lstArea->SetChecked(i, chkArea->isChecked());
    if (lstArea->Count() > 0) lstArea->setFocus();
}

void TFrmMain::chkCtgrClick() {
    for (int i = 0; i < lstCtgr->Count(); ++i)
        lstCtgr->SetChecked(i, chkCtgr->isChecked());
    if (lstCtgr->Count() > 0) lstCtgr->setFocus();
}

namespace {

// The select-all box follows the list without its handler running, so the box's new state is
// never applied back to the items.
void FollowList(const CheckListBox& list, QCheckBox& selectAll) {
    const bool allTicked = list.FirstUnchecked() < 0;
    if (selectAll.isChecked() == allTicked) return;
    const QSignalBlocker handlerDetached(selectAll);
    selectAll.setChecked(allTicked);
}

}  // namespace

void TFrmMain::lstAreaClickCheck() {
    FollowList(*lstArea, *chkArea);
}

void TFrmMain::lstCtgrClickCheck() {
    FollowList(*lstCtgr, *chkCtgr);
}

// ---- Remembered selection ----

void TFrmMain::LoadSelection() {
    std::error_code error;
    if (!std::filesystem::exists(settingsPath_, error)) {
        lstCtgr->setCurrentRow(0);
        lstArea->setCurrentRow(0);
        return;
    }
    const IniFile settings(settingsPath_);
    LoadList(settings, kCategoryKey, *lstCtgr, *chkCtgr);
    LoadList(settings, kAreaKey, *lstArea, *chkArea);
}

void TFrmMain::SaveSelection() {
    // A missing folder other than our own one under the config home means: nothing to write.
    if (!EnsureSettingsFolder(settingsPath_)) return;
    IniFile settings(settingsPath_);
    WriteSelection(settings, TickStates(*lstCtgr), TickStates(*lstArea));
}

// ---- Run control ----

bool TFrmMain::FBusy() const {
    return current_.link && current_.link->FBusy.load();
}

bool TFrmMain::Ask(const QString& text, const QString& caption, MessageStyle style) {
    return dialogs_->MessageBox(text, caption, style);
}

void TFrmMain::btnActionClick() {
    if (!AnyTicked(*lstArea)) {
        Ask(Text(kNoAreaText), Text(kErrorCaption), MessageStyle::Notice);
        return;
    }
    if (!AnyTicked(*lstCtgr)) {
        Ask(Text(kNoCategoryText), Text(kErrorCaption), MessageStyle::Notice);
        return;
    }
    if (!SiteRootConfigured() && !AskForSiteRoot()) return;
    if (!RunSettingsReadable()) return;
    if (!ChooseOutputPath()) return;

    RunState_ = kRunning;
    SavedCursor = QGuiApplication::overrideCursor() ? *QGuiApplication::overrideCursor()
                                                    : QCursor(Qt::ArrowCursor);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    SetControlsRunning(true);
    prgBar->setValue(prgBar->minimum());
    lblStatus->setForegroundRole(QPalette::WindowText);
    SetStatusCaption(Text(kFetchingText));
    lblStatus->repaint();
    if (!FThread) StartWorker();
}

bool TFrmMain::SiteRootConfigured() const {
    return !IsPlaceholderSiteRoot(options_.siteRoot.value_or(ReadSiteRoot(IniFile(settingsPath_))));
}

bool TFrmMain::AskForSiteRoot() {
    QString entered;
    for (;;) {
        const auto answer =
            dialogs_->InputText(Text(kSiteRootTitle), Text(kSiteRootPrompt), entered);
        if (!answer) return false;
        entered = *answer;
        const auto valid = ValidSiteRoot(entered.toStdString());
        if (valid && !IsPlaceholderSiteRoot(*valid)) {
            if (EnsureSettingsFolder(settingsPath_)) {
                IniFile(settingsPath_).WriteString(kConfigSection, kSiteRootKey, *valid);
            }
            // Used for this session even when the file cannot take it.
            options_.siteRoot = *valid;
            return true;
        }
        Ask(Text(kBadSiteRootText).arg(entered), Text(kErrorCaption), MessageStyle::Notice);
    }
}

bool TFrmMain::RunSettingsReadable() {
    std::string error = RunSiteRoot(options_, settingsPath_).error;
    if (error.empty()) error = ReadCheckedRetries(IniFile(settingsPath_)).error;
    if (error.empty()) return true;
    Ask(QString::fromStdString(error), Text(kErrorCaption), MessageStyle::Notice);
    return false;
}

bool TFrmMain::ChooseOutputPath() {
    FOutputPath_ = QString::fromUtf8(kDefaultOutputName.data(),
                                     static_cast<qsizetype>(kDefaultOutputName.size()));
    const QString chosen =
        dialogs_->SaveFileName(Text(kSaveTitle), Text(kSaveFilter),
                               QDir(SaveDialogFolder(settingsPath_)).filePath(FOutputPath_));
    if (chosen.isEmpty()) return false;
    FOutputPath_ = QString::fromStdString(WithCsvExtension(chosen.toStdString()));
    if (!ClearOutputPath(chosen)) return false;
    RememberOutputFolder();
    return true;
}

bool TFrmMain::ClearOutputPath(const QString& chosen) {
    // The dialog asked about the name as typed; a file under the extended name is another file.
    const bool extended = FOutputPath_ != chosen;

    const QFileInfo existing(FOutputPath_);
    if (!existing.exists() && !existing.isSymLink()) return true;
    if (extended && !Ask(Text(kOverwriteText).arg(FOutputPath_), Text(kOverwriteCaption),
                         MessageStyle::QuestionDefaultNo)) {
        return false;
    }
    if (!QFile::remove(FOutputPath_)) {
        Ask(Text(kInUseText), Text(kErrorCaption), MessageStyle::Notice);
        return false;
    }
    return true;
}

void TFrmMain::RememberOutputFolder() {
    if (!EnsureSettingsFolder(settingsPath_)) return;
    IniFile settings(settingsPath_);
    WriteLastFolder(settings, QFileInfo(FOutputPath_).absolutePath().toStdString());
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
    lblStatus->adjustSize();
    lblStatus->move(kStatusRight - lblStatus->width(), kStatusTop);
}

CrawlSettings TFrmMain::SettingsForRun() const {
    CrawlSettings settings;
    for (int i = 0; i < lstArea->Count(); ++i) {
        settings.areaTicked[static_cast<std::size_t>(i)] = lstArea->Checked(i);
    }
    for (int i = 0; i < lstCtgr->Count(); ++i) {
        settings.categoryTicked[static_cast<std::size_t>(i)] = lstCtgr->Checked(i);
    }
    settings.outputPath = QFile::encodeName(FOutputPath_).toStdString();
    settings.siteRoot = RunSiteRoot(options_, settingsPath_).value;
    settings.pause = options_.pause;
    settings.fetchLimits = options_.fetchLimits;
    settings.retries = ReadCheckedRetries(IniFile(settingsPath_)).value;
    settings.retryUnit = options_.retryUnit;
    return settings;
}

void TFrmMain::StartWorker() {
    // A worker given up on by an early end may still be stuck; it is detached and goes on to
    // its end beside the new one, so the start never waits for it.
    JoinFinishedRuns();
    endOutcome_.reset();
    try {
        current_.link = std::make_unique<RunLink>(static_cast<RunDisplay&>(*this));
        current_.link->FBusy = true;  // busy from the creation of the worker
        current_.link->FRowsWritten = 0;
        CrawlSettings settings = SettingsForRun();
        runSiteRoot_ = settings.siteRoot;
        current_.thread = options_.pageSource
                              ? std::make_unique<TMyThread>(*current_.link, std::move(settings),
                                                            options_.pageSource())
                              : std::make_unique<TMyThread>(*current_.link, std::move(settings));
        FThread = current_.thread.get();
        FThread->Start();
    } catch (const std::exception& error) {
        current_ = {};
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
        if (Ask(Text(kCancelText), Text(kCancelCaption), MessageStyle::Question) &&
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
        const bool rowsWritten = current_.link && current_.link->FRowsWritten.load() != 0;
        RetireRun();
        if (!rowsWritten) RunState_ = kNoRows;
        FinishRun(RunState_);
        return;
    }
    // 1, 2, 5 or 6 after the worker's end; or 1, 2 or 6 while it is still finishing, in which
    // case the window ends the run now and leaves the worker to stop on its own.
    if (busy && FThread) FThread->Terminate();
    RetireRun();
    FinishRun(RunState_);
}

bool TFrmMain::FormCloseQuery() {
    // A run is in progress exactly while cancel is enabled.
    if (!btnCancel->isEnabled()) {
        SaveSelection();
        return true;
    }
    if (Ask(Text(kCloseText), Text(kCloseCaption), MessageStyle::Question)) ConfirmClose();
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

void TFrmMain::RetireRun() {
    FThread = nullptr;
    if (!current_.link) return;
    current_.link->Detach();
    retired_.push_back(std::move(current_));
    current_ = {};
}

void TFrmMain::JoinFinishedRuns() {
    std::erase_if(retired_, [](Run& run) {
        if (!run.thread->Finished()) return false;
        run.thread->WaitFor();
        return true;
    });
    if (retired_.empty() || closing_ || joinScheduled_) return;
    joinScheduled_ = true;
    QTimer::singleShot(std::chrono::milliseconds(100), this, [this] {
        joinScheduled_ = false;
        JoinFinishedRuns();
    });
}

void TFrmMain::JoinAllRetiredRuns() {
    for (Run& run : retired_)
        run.thread->WaitFor();
    retired_.clear();
}

void TFrmMain::BeginShutdown() {
    closing_ = true;
    if (current_.link) current_.link->Detach();
    if (current_.thread) current_.thread->Terminate();
    for (Run& run : retired_) {
        run.link->Detach();
        run.thread->Terminate();
    }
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
    if (current_.link) current_.link->FBusy = false;
    btnCancelClick();
}

bool TFrmMain::ReportFailures(int code) {
    if (!endOutcome_) return true;
    const RunOutcome& outcome = *endOutcome_;
    const QString path = FOutputPath_;
    if (!outcome.csvCreated && outcome.unexpectedError.empty()) {
        Ask(Text(kCreateFailedText).arg(path), Text(kErrorCaption), MessageStyle::Notice);
        return false;
    }
    if (!outcome.unexpectedError.empty()) {
        Ask(Text(kUnexpectedText).arg(QString::fromStdString(outcome.unexpectedError)),
            Text(kErrorCaption), MessageStyle::Notice);
        return false;
    }
    if (outcome.csvWriteFailed) {
        Ask(Text(kWriteFailedText).arg(path), Text(kErrorCaption), MessageStyle::Notice);
    }
    if (outcome.failedPages > 0 && code != kCancelled) {
        Ask(Text(kFetchFailedText)
                .arg(outcome.failedPages)
                .arg(QString::fromStdString(runSiteRoot_)),
            Text(kErrorCaption), MessageStyle::Notice);
    }
    if (code != kCancelled) ReportIncompleteAreas(outcome.incompleteAreas);
    return true;
}

void TFrmMain::ReportIncompleteAreas(const std::vector<IncompleteArea>& areas) {
    QStringList unread;
    QStringList shortfalls;
    for (const IncompleteArea& area : areas) {
        const bool known = area.area >= 0 && area.area < lstArea->Count();
        const QString name = known ? lstArea->item(area.area)->text() : QString();
        // A list that was not fetched is told by the fetch-failure message: the site did not
        // answer, which says nothing about its layout.
        if (area.reason == IncompleteArea::Reason::Shortfall) {
            shortfalls << Text(kShortfallLine).arg(name).arg(area.announced).arg(area.read);
        } else if (area.reason == IncompleteArea::Reason::CountUnreadable) {
            unread << name;
        }
    }
    // One line per prefecture, below the sentence that introduces them.
    QStringList parts;
    if (!unread.isEmpty()) parts << Text(kUnreadListText).arg("\n" + unread.join('\n'));
    if (!shortfalls.isEmpty()) parts << Text(kShortfallText).arg("\n" + shortfalls.join('\n'));
    if (parts.isEmpty()) return;
    Ask(parts.join(QStringLiteral("\n\n")), Text(kErrorCaption), MessageStyle::Notice);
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
    const bool reportResult = ReportFailures(code);
    if (reportResult && code == kRunning) {
        QApplication::beep();
        QApplication::alert(this, 0);
        if (Ask(Text(kDoneText), Text(kDoneCaption), MessageStyle::QuestionDefaultNo)) {
            if (QFileInfo::exists(FOutputPath_)) {
                dialogs_->OpenFile(FOutputPath_);
            } else {
                Ask(Text(kFileGoneText), Text(kErrorCaption), MessageStyle::Notice);
            }
        }
    } else if (reportResult && code == kNoRows) {
        Ask(Text(kNothingText), Text(kNothingCaption), MessageStyle::Notice);
    }
    if (FTaskbarReady_) taskbar_->SetTaskbarProgressState(TTaskBarProgressState::tbpsNone);
    SetStatusCaption(QString());
    prgBar->setValue(0);
    SetControlsRunning(false);
    // The worker whose end this was returns from its last call right after us.
    QMetaObject::invokeMethod(
        this, [this] { JoinFinishedRuns(); }, Qt::QueuedConnection);
}

// ---- Progress display ----

void TFrmMain::SetUpProgress(const CrawlCounters& counters) {
    prgBar->setRange(0, std::max(counters.AreaCount, 0));
    prgBar->setValue(0);
    prgBarStep_ = 1;
}

void TFrmMain::StepProgress(const CrawlCounters&) {
    prgBar->setValue(std::min(prgBar->value() + prgBarStep_, prgBar->maximum()));
    if (FTaskbarReady_) taskbar_->SetTaskbarProgressValue(prgBar->value(), prgBar->maximum());
}

void TFrmMain::ShowStatusText(const CrawlCounters& counters) {
    const bool known = counters.CurrentArea >= 0 && counters.CurrentArea < lstArea->Count();
    const QString name = known ? lstArea->item(counters.CurrentArea)->text() : QString();
    QString text = name + Text(kStatusMiddle) + QString::number(counters.DoneCount) + Text("件/") +
                   QString::number(counters.TotalCount) + Text("件");
    if (counters.Retry > 0) {
        text += Text(kRetryMiddle) + QString::number(counters.Retry) + '/' +
                QString::number(counters.Retries);
    }
    SetStatusCaption(text);
}

}  // namespace kavrin
