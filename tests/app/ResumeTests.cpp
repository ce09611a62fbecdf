// The window and the run record: the question whether to continue a run that stopped before its
// end, what each answer does, and what the end of a run says about continuing it and about what
// changed since the last run of the same file.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <map>
#include <memory>
#include <set>

#include "app/CheckListBox.h"
#include "common/settings/IniFile.h"
#include "common/text/SystemErrorText.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvReader.h"
#include "crawl/record/RecordFolder.h"
#include "tests/app/WindowTestKit.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RequestLog.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WorkbookDump.h"

namespace kavrin::test {
namespace {

namespace fs = std::filesystem;

// Indexes into the window's area list; Start and StartOnly check areas by these indexes.
constexpr int kTokyo = 12;
constexpr int kOsaka = 26;

// Captions of the window's messages; Find and Captions compare them by exact string, so they must
// match the window's wording.
const QString kResumeCaption = QString::fromUtf8("再開確認");
const QString kDoneCaption = QString::fromUtf8("処理確認");
const QString kCancelCaption = QString::fromUtf8("中断確認");
// The sentence an end-of-run message carries when the run can be continued; tests check whether it
// is present or absent.
const QString kContinue = QString::fromUtf8(
    "同じ都道府県・条件のまま同じファイルを指定して取得を開始すると、続きから再開できます。");

// The resume question as the window words it, with the count of venues already read. For example,
// 3 gives the question with 3件取得済み.
QString ResumeText(int venues) {
    return QString::fromUtf8(
               "前回の取得は途中で終了しています（%1件取得済み）。続きから再開しますか？")
        .arg(venues);
}

// The breakdown line in the end message of a resumed run. For example, 9 rows taken from the
// record and 15 fetched now give 前回の記録から 9 件、今回の取得 15 件.
QString ResumedRowsText(int fromRecord, int fetched) {
    return QString::fromUtf8("内訳: 前回の記録から %1 件、今回の取得 %2 件")
        .arg(fromRecord)
        .arg(fetched);
}

// Pending events are processed after show so the form is up and ready before the test clicks
// anything.
std::unique_ptr<WindowHarness> Window(const SampleSite& on) {
    auto harness = std::make_unique<WindowHarness>(on.Root());
    harness->form->show();
    QCoreApplication::processEvents();
    return harness;
}

// A page that fails its first request is not tried again in the run.
void NoRetries(const WindowHarness& harness) {
    // Written to the harness's settings file, so it has to happen before the run is started for
    // that run to pick it up.
    IniFile(harness.SettingsPath()).WriteString("Config", "Retries", "0");
}

// Starts a run of exactly areas and the first category into name.
void StartOnly(WindowHarness& harness, const std::vector<int>& areas, const std::string& name) {
    // Every area is unchecked first because an area left checked by an earlier case would widen
    // the selection, and a different selection changes whether the resume question is asked.
    for (int i = 0; i < harness.form->lstArea->Count(); ++i)
        harness.form->lstArea->SetChecked(i, false);
    Start(harness, areas, name);
}

int Rows(const WindowHarness& harness, const std::string& name) {
    // One line of the file is the header, so it is taken off the line count.
    return CsvLines(harness.folder / name) - 1;
}

// The record files of an output, by name, with their bytes.
std::map<std::string, std::string> RecordFiles(const WindowHarness& harness,
                                               const std::string& name) {
    std::map<std::string, std::string> files;
    // The record folder is located from the output's identity, so an output that has no record
    // folder makes the directory iteration throw.
    const fs::path folder = RecordsHome() / RecordFolderName(OutputIdentity(harness.folder / name));
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// The venues whose own page was asked for in a request log, from byte from on.
std::set<std::string> VenuePages(const std::string& log, std::size_t from) {
    std::set<std::string> pages;
    // Only requests logged from byte offset from onward are counted, so a test can look at one run
    // alone; each venue's access page is left out so a venue counts once.
    for (const auto& [target, count] : RequestCounts(log, from)) {
        if (target.starts_with("/wedding/kv") && !target.ends_with("/access/"))
            pages.insert(target);
    }
    return pages;
}

const ShownMessage* Find(const FakeDialogs& dialogs, const QString& caption) {
    for (const auto& message : dialogs.messages)
        if (message.caption == caption) return &message;
    return nullptr;
}

TEST(ResumeQuestion, AskedOnlyForAnUnfinishedRunOfTheSameSelection) {
    // kv13a001's pages always fail: a run of 東京都 never gets everything; 大阪府's runs do.
    const SampleSite site(
        {"--venues-per-area", "4", "--fail-first", "100", "--fail-codes", "kv13a001"});
    // One window and one site serve every case; a file name per case keeps each case's record
    // apart from the others.
    auto harness = Window(site);
    NoRetries(*harness);
    const struct {
        const char* what;
        const char* file;
        // Empty means the case has no earlier run, so no record exists when the run under test
        // starts.
        std::vector<int> earlier;  // none: no earlier run of the file
        bool earlierUnfinished;    // the earlier run left pages unread
        std::vector<int> now;
        bool asked;
    } cases[] = {
        {"no record", "none.csv", {}, false, {kOsaka}, false},
        {"a complete run", "complete.csv", {kOsaka}, false, {kOsaka}, false},
        {"pages left unread, same selection", "unfinished.csv", {kTokyo}, true, {kTokyo}, true},
        {"pages left unread, other prefectures",
         "other.csv",
         {kTokyo},
         true,
         {kTokyo, kOsaka},
         false},
    };
    // Each case may first make a record with an earlier run of its own file, then starts the run
    // under test on the same file with the selection in now.
    for (const auto& c : cases) {
        int earlierRows = 0;
        // Cleared so Find sees only the earlier run's messages when it looks for the end message.
        harness->dialogs->messages.clear();
        if (!c.earlier.empty()) {
            StartOnly(*harness, c.earlier, c.file);
            ASSERT_TRUE(WaitUntilIdle(*harness)) << c.what;
            earlierRows = Rows(*harness, c.file);
            // Only a run that did not get everything says that it can be continued.
            const ShownMessage* done = Find(*harness->dialogs, kDoneCaption);
            ASSERT_NE(done, nullptr) << c.what;
            EXPECT_EQ(done->text.contains(kContinue), c.earlierUnfinished) << c.what;
        }
        // Cleared again so the resume question is looked for only among the messages of the run
        // under test.
        harness->dialogs->messages.clear();
        StartOnly(*harness, c.now, c.file);
        ASSERT_TRUE(WaitUntilIdle(*harness)) << c.what;
        const ShownMessage* question = Find(*harness->dialogs, kResumeCaption);
        // The question is shown exactly when the case expects it; the other case requires that no
        // question was shown.
        ASSERT_EQ(question != nullptr, c.asked) << c.what;
        // Without a question the run went ahead and ended with its own end message.
        if (!c.asked) {
            EXPECT_NE(Find(*harness->dialogs, kDoneCaption), nullptr) << c.what;
            continue;
        }
        // The venues read: all of the earlier run's rows but the one whose pages failed.
        EXPECT_EQ(question->text, ResumeText(earlierRows - 1));
        // The question offers Cancel next to Yes and No.
        EXPECT_TRUE(question->withCancel);
        // The dialogs' default answer here ends the question without starting anything, so the
        // question is the only message.
        EXPECT_EQ(harness->dialogs->messages.size(), 1u) << "cancelled: nothing else happens";
    }
}

TEST(ResumeQuestion, YesContinuesAStoppedRunReadingOnlyWhatIsMissing) {
    TempFolder logFolder;
    const std::string log = (logFolder / "requests.log").string();
    // A page delay and twelve venues per area keep the run going long enough for a cancel to land
    // partway through.
    const SampleSite site(
        {"--venues-per-area", "12", "--page-delay-ms", "30", "--request-log", log});
    auto harness = Window(site);
    // Yes only to the cancel confirmation; every other plain question is answered No.
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kCancelCaption; };
    Start(*harness, {kTokyo, kOsaka}, "out.csv");
    // Waits until some venues are read, so the cancel comes with rows already written.
    ASSERT_TRUE(WaitForVenues(*harness));
    harness->form->btnCancel->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    const int kept = Rows(*harness, "out.csv");
    ASSERT_GT(kept, 0);
    // The cancelled run says how to go on.
    EXPECT_TRUE(harness->dialogs->messages.back().text.endsWith('\n' + kContinue))
        << harness->dialogs->messages.back().text.toStdString();
    // The log's length after the first run marks where the second run's requests begin.
    const std::size_t firstRun = ReadBytes(log).size();

    harness->dialogs->messages.clear();
    // Yes to the resume question, which carries a Cancel button.
    harness->dialogs->answerWithCancel = [](const ShownMessage&) { return Answer::Yes; };
    harness->form->btnAction->click();  // the same selection into the same file
    ASSERT_TRUE(WaitUntilIdle(*harness));
    // The resumed run shows only the question and its end message: no error and no cancel.
    ASSERT_EQ(harness->dialogs->Captions(), (std::vector<QString>{kResumeCaption, kDoneCaption}));
    // The question counts every row the cancelled run kept.
    EXPECT_EQ(harness->dialogs->messages[0].text, ResumeText(kept));
    const int rows = Rows(*harness, "out.csv");
    const QString& done = harness->dialogs->messages[1].text;
    // The breakdown splits the final rows into the kept ones and the new ones; with 9 kept and 24
    // rows at the end it reads 9 and 15.
    EXPECT_TRUE(done.contains('\n' + ResumedRowsText(kept, rows - kept) + '\n'))
        << done.toStdString();
    // A run that reached its end no longer offers to be continued.
    EXPECT_FALSE(done.contains(kContinue));

    // No venue read before the cancel was read again, but the one it cut short.
    const std::string requests = ReadBytes(log);
    std::set<std::string> again;
    // The first run's requests are read from their own slice of the log, from offset 0.
    const std::set<std::string> before = VenuePages(requests.substr(0, firstRun), 0);
    for (const std::string& page : VenuePages(requests, firstRun))
        if (before.contains(page)) again.insert(page);
    // At most one venue page is asked for in both runs.
    EXPECT_LE(again.size(), 1u);

    // The file is the one an uninterrupted run writes.
    harness->dialogs->messages.clear();
    // A fresh run into a file that has no record, answered through the save dialog, gives the
    // bytes to compare against.
    harness->dialogs->saveAnswer = OutputIn(*harness, "whole.csv");
    harness->form->btnAction->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    // A file with no record gets no resume question.
    EXPECT_EQ(harness->dialogs->Captions(), std::vector<QString>{kDoneCaption});
    // The resumed output has to match an uninterrupted run byte for byte.
    EXPECT_TRUE(ReadBytes(harness->folder / "out.csv") == ReadBytes(harness->folder / "whole.csv"));
}

// Each kv13a001 page fails only its first request; with retries off, the first run misses that
// venue and the resumed run's request succeeds.
TEST(ResumeQuestion, YesReadsAgainOnlyThePagesThatFailed) {
    TempFolder logFolder;
    const std::string log = (logFolder / "requests.log").string();
    // kv13a001's pages fail their first request only; the run does not try them again.
    const SampleSite site({"--venues-per-area", "8", "--fail-first", "1", "--fail-codes",
                           "kv13a001", "--request-log", log});
    auto harness = Window(site);
    NoRetries(*harness);
    Start(*harness, {kTokyo, kOsaka}, "out.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    const int earlierRows = Rows(*harness, "out.csv");
    // The failed page is reported as an error before the end message, and the end message offers
    // to continue.
    ASSERT_EQ(harness->dialogs->Captions(), (std::vector<QString>{"Error", kDoneCaption}));
    EXPECT_TRUE(harness->dialogs->messages[1].text.contains(kContinue));
    const std::size_t firstRun = ReadBytes(log).size();

    harness->dialogs->messages.clear();
    harness->dialogs->answerWithCancel = [](const ShownMessage&) { return Answer::Yes; };
    harness->form->btnAction->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->Captions(), (std::vector<QString>{kResumeCaption, kDoneCaption}));
    // The venues already read are all the rows but the failed venue's.
    EXPECT_EQ(harness->dialogs->messages[0].text, ResumeText(earlierRows - 1));
    const QString& done = harness->dialogs->messages[1].text;
    // Everything but the failed venue comes from the record and exactly one venue is fetched now.
    EXPECT_TRUE(done.contains(ResumedRowsText(earlierRows - 1, 1))) << done.toStdString();
    EXPECT_FALSE(done.contains(kContinue));
    std::set<std::string> fetched;
    // Every target requested after the first run is collected, however many times it was asked
    // for.
    for (const auto& [target, count] : RequestCounts(ReadBytes(log), firstRun))
        fetched.insert(target);
    // Only the failed venue's page and its access page are asked for again: no result list and no
    // other venue.
    EXPECT_EQ(fetched, (std::set<std::string>{"/wedding/kv13a001/", "/wedding/kv13a001/access/"}));

    harness->dialogs->messages.clear();
    harness->dialogs->saveAnswer = OutputIn(*harness, "whole.csv");
    harness->form->btnAction->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    EXPECT_TRUE(ReadBytes(harness->folder / "out.csv") == ReadBytes(harness->folder / "whole.csv"));
}

// The first request on kv13a001 always fails here and retries are off, so the first run stays
// unfinished and every later start on out.csv asks the question.
TEST(ResumeQuestion, CancelChangesNothingAndNoStartsAfresh) {
    TempFolder logFolder;
    const std::string log = (logFolder / "requests.log").string();
    const SampleSite site({"--venues-per-area", "4", "--fail-first", "100", "--fail-codes",
                           "kv13a001", "--request-log", log});
    auto harness = Window(site);
    NoRetries(*harness);
    Start(*harness, {kTokyo}, "out.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    const std::string output = ReadBytes(harness->folder / "out.csv");
    // The record files' bytes are kept to show that Cancel leaves them as they were.
    const auto record = RecordFiles(*harness, "out.csv");
    const std::string firstRun = ReadBytes(log);

    harness->dialogs->messages.clear();
    harness->form->btnAction->click();  // answered Cancel
    // Cancel ends things at the question: no end message and no run.
    EXPECT_EQ(harness->dialogs->Captions(), std::vector<QString>{kResumeCaption});
    EXPECT_TRUE(harness->form->btnAction->isEnabled());
    EXPECT_FALSE(harness->form->btnCancel->isEnabled());
    EXPECT_FALSE(harness->form->HasWorker());
    // Gives any run that did start a moment to write before the files are checked.
    QTest::qWait(50);
    // No part file, so no output was begun.
    EXPECT_FALSE(fs::exists(harness->folder / "out.csv.part"));
    EXPECT_EQ(ReadBytes(harness->folder / "out.csv"), output);
    EXPECT_EQ(RecordFiles(*harness, "out.csv"), record);
    EXPECT_EQ(ReadBytes(log), firstRun);

    // No: every page is read again, the result list included.
    harness->dialogs->messages.clear();
    // No to the resume question: a fresh run over the whole selection.
    harness->dialogs->answerWithCancel = [](const ShownMessage&) { return Answer::No; };
    harness->form->btnAction->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    // The fresh run fails on kv13a001 again, so the error comes before the end message.
    EXPECT_EQ(harness->dialogs->Captions(),
              (std::vector<QString>{kResumeCaption, "Error", kDoneCaption}));
    // Nothing came from the record, so the end message has no breakdown.
    EXPECT_FALSE(harness->dialogs->messages[2].text.contains(QString::fromUtf8("内訳")));
    // Each target is mapped to 1, so the comparison checks which targets were asked for and
    // ignores how many times.
    std::map<std::string, int> once;
    for (const auto& [target, count] : RequestCounts(firstRun))
        once[target] = 1;
    std::map<std::string, int> fetchedAgain;
    for (const auto& [target, count] : RequestCounts(ReadBytes(log), firstRun.size()))
        fetchedAgain[target] = 1;
    // The fresh run asked for exactly the targets the first run did, result lists included.
    EXPECT_EQ(fetchedAgain, once);
    // The same venue fails again, so the fresh run writes the same bytes as the first.
    EXPECT_EQ(ReadBytes(harness->folder / "out.csv"), output);
}

// Between the question and the start another run took the record (kavrin-crawl, say).
TEST(ResumeQuestion, ARecordThatCannotBeTakenOnStartsNothingAndSaysWhy) {
    const SampleSite site(
        {"--venues-per-area", "4", "--fail-first", "100", "--fail-codes", "kv13a001"});
    auto harness = Window(site);
    NoRetries(*harness);
    Start(*harness, {kTokyo}, "out.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    const std::string output = ReadBytes(harness->folder / "out.csv");

    const std::string identity = OutputIdentity(harness->folder / "out.csv");
    std::optional<RecordFolder> otherRun;
    harness->dialogs->messages.clear();
    // The answer runs while the question is shown, so the record is opened here, after the
    // question and before the window's own start; otherRun is kept alive to the end of the test so
    // the folder stays held.
    harness->dialogs->answerWithCancel = [&](const ShownMessage&) {
        RecordFolderProblem ignored;
        otherRun = RecordFolder::Open(identity, ignored);
        return Answer::Yes;
    };
    harness->form->btnAction->click();
    // Shows the answer was given and the record was opened.
    ASSERT_TRUE(otherRun.has_value());
    ASSERT_EQ(harness->dialogs->Captions(), (std::vector<QString>{kResumeCaption, "Error"}));
    // The error names the record folder the other run holds.
    EXPECT_EQ(harness->dialogs->messages[1].text,
              QString::fromUtf8("前回の取得の続きを始められませんでした。\n記録フォルダー %1 "
                                "は別の取得が使用中です")
                  .arg(QString::fromStdString(otherRun->Path().string())));
    // The window is back to idle with no worker.
    EXPECT_TRUE(harness->form->btnAction->isEnabled());
    EXPECT_FALSE(harness->form->HasWorker());
    EXPECT_FALSE(fs::exists(harness->folder / "out.csv.part"));
    EXPECT_EQ(ReadBytes(harness->folder / "out.csv"), output);
}

// The changes file's lines by their kind ("区分").
std::map<QString, int> ChangesByKind(const fs::path& changesFile) {
    // Rows after the header are counted by their first column, converted from ANSI to UTF-8; a
    // file that cannot be parsed gives an empty map.
    std::map<QString, int> kinds;
    const auto lines = ReadCsv(ReadBytes(changesFile), LeadBytes::TrailAware);
    for (std::size_t i = 1; lines && i < lines->size(); ++i)
        ++kinds[QString::fromStdString(AnsiToUtf8((*lines)[i][0]))];
    return kinds;
}

// kinds is taken by value because operator[] adds a missing kind as zero; the unconfirmed part is
// appended only when its count is above zero. For example, three new rows alone give 新規 3件、掲載終了
// 0件、変更 0件 with no 未確認 part.
QString ChangeCountsText(std::map<QString, int> kinds) {
    QString text = QString::fromUtf8("前回からの変更: 新規 %1件、掲載終了 %2件、変更 %3件")
                       .arg(kinds[QString::fromUtf8("新規")])
                       .arg(kinds[QString::fromUtf8("掲載終了")])
                       .arg(kinds[QString::fromUtf8("変更")]);
    if (const int unconfirmed = kinds[QString::fromUtf8("未確認")]; unconfirmed > 0)
        text += QString::fromUtf8("、未確認 %1件").arg(unconfirmed);
    return text;
}

// Runs exactly areas into name and returns what the end of the run said.
QString RunAndGetSummary(WindowHarness& harness, const std::vector<int>& areas,
                         const std::string& name) {
    harness.dialogs->messages.clear();
    StartOnly(harness, areas, name);
    // Returns marker text instead of failing, so the caller's contains check fails and prints it.
    if (!WaitUntilIdle(harness)) return "still running";
    const ShownMessage* done = Find(*harness.dialogs, kDoneCaption);
    return done ? done->text : "no end message";
}

TEST(EndOfRunChanges, TheEndOfARunSaysWhatChangedSinceTheLastRunAndWhere) {
    std::unique_ptr<WindowHarness> harness;
    int port = 0;
    // Every run reads the same two areas into the same file, so each compares with the previous
    // run of that file.
    const auto runAndGetSummary = [&] {
        return RunAndGetSummary(*harness, {kTokyo, kOsaka}, "venues.csv");
    };
    const fs::path changesFile = "venues_変更.csv";
    {
        const SampleSite first({"--venues-per-area", "20"});
        port = first.Port();
        harness = Window(first);  // its pages name the port, which the later sites keep
        // The first run of the file has nothing to compare with, so it names no changes; its site
        // closes at the end of the block.
        EXPECT_FALSE(runAndGetSummary().contains(QString::fromUtf8("前回からの変更")));
    }
    {
        // Edition 2 on the same port changes the site's content, so this run finds changes.
        const SampleSite later(
            {"--venues-per-area", "20", "--edition", "2", "--port", std::to_string(port)});
        const QString summary = runAndGetSummary();
        // The expected counts are read from the changes file the run wrote, not fixed in the test.
        const auto kinds = ChangesByKind(harness->folder / changesFile);
        ASSERT_FALSE(kinds.empty());
        EXPECT_TRUE(summary.contains('\n' + ChangeCountsText(kinds) +
                                     QString::fromUtf8("\n変更の一覧: ") +
                                     OutputIn(*harness, changesFile.string()) + '\n'))
            << summary.toStdString();

        // A second run on the same edition finds nothing changed.
        EXPECT_TRUE(runAndGetSummary().contains(QString::fromUtf8("\n前回からの変更: なし\n")));
    }
    // 大阪府's list has lost its count: its venues are unconfirmed, and the run can be continued.
    const SampleSite broken({"--venues-per-area", "20", "--edition", "2", "--missing-count", "27",
                             "--port", std::to_string(port)});
    // The run under a list that lost its count.
    const QString summary = runAndGetSummary();
    const auto kinds = ChangesByKind(harness->folder / changesFile);
    // At least one venue is unconfirmed.
    ASSERT_GT(kinds.at(QString::fromUtf8("未確認")), 0);
    EXPECT_TRUE(summary.contains('\n' + ChangeCountsText(kinds) + '\n')) << summary.toStdString();
    // The continue sentence sits between other lines of the summary, with a line after it.
    EXPECT_TRUE(summary.contains('\n' + kContinue + '\n')) << summary.toStdString();
}

// A workbook holds its changes on its sheet "変更": the end of the run says so.
TEST(EndOfRunChanges, AWorkbooksChangesAreOnItsOwnSheet) {
    std::unique_ptr<WindowHarness> harness;
    int port = 0;
    const auto runAndGetSummary = [&] {
        return RunAndGetSummary(*harness, {kTokyo}, "venues.xlsx");
    };
    {
        const SampleSite first({"--venues-per-area", "10"});
        port = first.Port();
        harness = Window(first);
        // The first run only sets the baseline; its summary is not checked.
        runAndGetSummary();
    }
    const SampleSite later(
        {"--venues-per-area", "10", "--edition", "2", "--port", std::to_string(port)});
    const QString summary = runAndGetSummary();
    // The workbook is dumped into the harness's folder so its sheets can be read.
    const auto dump = ReadWorkbook(harness->folder / "venues.xlsx", harness->folder.Path());
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    const DumpedSheet* changes = dump.Sheet("変更");
    ASSERT_NE(changes, nullptr);
    std::map<QString, int> kinds;
    // Row 1 of the sheet is the header; column 1 holds each change's kind.
    for (int row = 2; row <= changes->Rows(); ++row)
        ++kinds[QString::fromStdString(changes->Value(row, 1))];
    ASSERT_FALSE(kinds.empty());
    EXPECT_TRUE(summary.contains('\n' + ChangeCountsText(kinds) +
                                 QString::fromUtf8("\n変更の一覧: このブックのシート「変更」\n")))
        << summary.toStdString();
    // A workbook output writes no separate changes file in either format.
    EXPECT_FALSE(fs::exists(harness->folder / "venues_変更.csv"));
    EXPECT_FALSE(fs::exists(harness->folder / "venues_変更.xlsx"));
}

// A full disk under the record ends the run: that is never told as a completed run.
TEST(EndOfRunRecord, ARecordThatCannotBeWrittenEndsTheRunAndSaysSo) {
    // A tmpfs of 8k, too small for the record of this run.
    const SmallDisk disk("8k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs";
    // XDG_STATE_HOME points at the small disk, so the run's record goes there.
    const ScopedEnvironment state("XDG_STATE_HOME", disk.Path().c_str());
    const SampleSite site({"--venues-per-area", "20"});
    auto harness = Window(site);
    Start(*harness, {kTokyo, kOsaka}, "out.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    const int rows = Rows(*harness, "out.csv");
    EXPECT_GT(rows, 0);
    // Two areas of 20 venues make 40; fewer rows show the run ended early.
    EXPECT_LT(rows, 40);
    // Only the error is shown: no completed-run message.
    ASSERT_EQ(harness->dialogs->Captions(), std::vector<QString>{"Error"});
    // The message gives the system's text for ENOSPC, the rows saved and where, then the continue
    // sentence.
    EXPECT_EQ(harness->dialogs->messages[0].text,
              QString::fromUtf8("実行記録の書き込みに失敗したため、取得を途中で終了しました（%1）。"
                                "\n完了した %2 件を保存しました：\n%3\n")
                      .arg(QString::fromStdString(SystemErrorText(ENOSPC)))
                      .arg(rows)
                      .arg(OutputIn(*harness, "out.csv")) +
                  kContinue);
}

}  // namespace
}  // namespace kavrin::test
