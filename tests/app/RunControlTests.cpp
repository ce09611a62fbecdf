// Runs started from the window with the real worker crawling the sample site: completion,
// the reports, cancelling, closing, the early ends and the failures.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/CheckListBox.h"
#include "common/settings/IniFile.h"
#include "tests/app/WindowTestKit.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SampleSite.h"

namespace kavrin::test {
namespace {

using namespace std::chrono_literals;

// Indexes into the window's area list, also used as positions in the saved Area setting.
constexpr int kTokyo = 12;
constexpr int kOsaka = 26;

// Captions the tests match messages against by exact string.
const QString kDoneCaption = QString::fromUtf8("処理確認");
const QString kCancelCaption = QString::fromUtf8("中断確認");
const QString kCloseCaption = QString::fromUtf8("終了確認");
const QString kCancelledCaption = QString::fromUtf8("中断");

// Three sample sites are shared by every test in the suite; tests that need other site options
// start their own.
class SiteRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site = new SampleSite({"--venues-per-area", "4"});
        // Slow enough that a cancel lands in the middle of a prefecture.
        slowSite = new SampleSite({"--venues-per-area", "24", "--page-delay-ms", "40"});
        // A site with no venues, for the run that finds nothing.
        emptySite = new SampleSite({"--venues-per-area", "0"});
    }
    static void TearDownTestSuite() {
        delete site;
        delete slowSite;
        delete emptySite;
    }

    // taskbarReady goes to the harness; with false, no launcher progress is recorded, as the test
    // below checks.
    static std::unique_ptr<WindowHarness> Window(const SampleSite& on, bool taskbarReady = true) {
        auto harness = std::make_unique<WindowHarness>(on.Root(), taskbarReady);
        harness->form->show();
        QCoreApplication::processEvents();
        return harness;
    }

    static SampleSite* site;
    static SampleSite* slowSite;
    static SampleSite* emptySite;
};

// Null until SetUpTestSuite starts the sites.
SampleSite* SiteRuns::site = nullptr;
SampleSite* SiteRuns::slowSite = nullptr;
SampleSite* SiteRuns::emptySite = nullptr;

TEST_F(SiteRuns, CompletedRunOffersToOpenTheFileAndYesOpensIt) {
    auto harness = Window(*site);
    // Yes only to the completion message, which opens the file.
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kDoneCaption; };
    Start(*harness, {kTokyo, kOsaka}, "done.csv");

    // Running: the lists and start are locked, cancel is open.
    EXPECT_FALSE(harness->form->lstArea->isEnabled());
    // Checked right after Start, while the run is still going.
    EXPECT_FALSE(harness->form->chkCtgr->isEnabled());
    EXPECT_FALSE(harness->form->btnAction->isEnabled());
    EXPECT_TRUE(harness->form->btnCancel->isEnabled());
    EXPECT_TRUE(harness->form->FBusy());
    ASSERT_TRUE(WaitUntilIdle(*harness));

    // One message only: the completion question.
    ASSERT_EQ(harness->dialogs->messages.size(), 1u);
    const ShownMessage& done = harness->dialogs->messages[0];
    // What the run wrote, where and in what time, then M6 as it stands.
    const int rows = CsvLines(harness->folder / "done.csv") - 1;
    EXPECT_GT(rows, 0);
    // The pattern is anchored, so any extra line fails the match; it captures the saved count and
    // path.
    static const QRegularExpression summary(
        QString::fromUtf8("^保存した件数: ([0-9]+) 件\n保存先: (.+)\n所要時間: [0-9]+秒\n\n"
                          "結婚式場情報の取得が完了しました。\n保存したファイルを開きますか？$"));
    const auto match = summary.match(done.text);
    ASSERT_TRUE(match.hasMatch()) << done.text.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), rows);
    EXPECT_EQ(match.captured(2), OutputIn(*harness, "done.csv"));
    // The completion question has No as its default.
    EXPECT_EQ(done.style, MessageStyle::QuestionDefaultNo);
    const std::vector<QString> opened = {OutputIn(*harness, "done.csv")};
    // Yes opened the output once, through the fake dialogs.
    EXPECT_EQ(harness->dialogs->opened, opened);
    // The part file was renamed into place.
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "done.csv.part"));

    // Progress went to the launcher once per prefecture, then was taken down.
    const std::vector<std::pair<std::int64_t, std::int64_t>> steps = {{1, 2}, {2, 2}};
    // Two prefectures give the steps 1 of 2 and 2 of 2.
    EXPECT_EQ(harness->taskbar->values, steps);
    const std::vector<TTaskBarProgressState> states = {TTaskBarProgressState::tbpsNone};
    // The progress is taken down once, with state none.
    EXPECT_EQ(harness->taskbar->states, states);

    // Back to idle.
    EXPECT_EQ(harness->form->RunState(), 0);
    EXPECT_TRUE(harness->form->lstArea->isEnabled());
    EXPECT_TRUE(harness->form->btnAction->isEnabled());
    // The status line and the bar are cleared.
    EXPECT_EQ(harness->form->lblStatus->text(), QString());
    EXPECT_EQ(harness->form->prgBar->value(), 0);
    EXPECT_FALSE(harness->form->HasWorker());
}

TEST_F(SiteRuns, CompletedRunAnsweredNoOpensNothingAndLauncherUntouchedWhenNotReady) {
    // No answer set, so the completion question is answered No; the launcher is not ready.
    auto harness = Window(*site, false);
    Start(*harness, {kTokyo}, "no.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->Captions(), std::vector<QString>{kDoneCaption});
    EXPECT_TRUE(harness->dialogs->opened.empty());
    EXPECT_TRUE(harness->taskbar->values.empty());
    EXPECT_TRUE(harness->taskbar->states.empty());
}

TEST_F(SiteRuns, FileRemovedBeforeOpeningShowsM7) {
    auto harness = Window(*site);
    const auto output = harness->folder / "gone.csv";
    harness->dialogs->answer = [&](const ShownMessage& m) {
        // Deletes the output while the completion question is up, so Yes finds no file.
        if (m.caption != kDoneCaption) return false;
        std::filesystem::remove(output);
        return true;
    };
    Start(*harness, {kTokyo}, "gone.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->messages.size(), 2u);
    EXPECT_EQ(harness->dialogs->messages[1].text,
              QString::fromUtf8("該当するファイルが見つかりませんでした。"));
    EXPECT_EQ(harness->dialogs->messages[1].caption, "Error");
    EXPECT_TRUE(harness->dialogs->opened.empty());
}

TEST_F(SiteRuns, YesWithNoProgramForTheFileSaysSoWithItsPath) {
    auto harness = Window(*site);
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kDoneCaption; };
    // The fake reports that no program opened the file.
    harness->dialogs->openSucceeds = false;
    Start(*harness, {kTokyo}, "no-program.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->messages.size(), 2u);
    EXPECT_EQ(harness->dialogs->messages[1].text,
              QString::fromUtf8("このファイルを開くプログラムが見つかりませんでした。\n") +
                  OutputIn(*harness, "no-program.csv"));
    EXPECT_EQ(harness->dialogs->messages[1].caption, "Error");
}

TEST_F(SiteRuns, AListShortOfItsCountIsReportedBeforeM6) {
    // A site option makes one area's list shorter than the count it shows.
    const SampleSite paged({"--venues-per-area", "4", "--short-list", "13"});
    auto harness = Window(paged);
    Start(*harness, {kTokyo, kOsaka}, "short.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->messages.size(), 2u);
    const ShownMessage& shortfall = harness->dialogs->messages[0];
    static const QRegularExpression oneLine(
        QString::fromUtf8("^次の都道府県では、表示された件数の一部しか取得できませんでした：\n"
                          "東京都（([0-9]+)件中([0-9]+)件）$"));
    const auto match = oneLine.match(shortfall.text);
    ASSERT_TRUE(match.hasMatch()) << shortfall.text.toStdString();
    // The count shown is expected to exceed the venues got by exactly 10.
    EXPECT_EQ(match.captured(1).toInt(), match.captured(2).toInt() + 10);
    EXPECT_EQ(shortfall.caption, "Error");
    // An "Error" caption shown as a notice, before the completion message.
    EXPECT_EQ(shortfall.style, MessageStyle::Notice);
    EXPECT_EQ(harness->dialogs->messages[1].caption, kDoneCaption);
}

TEST_F(SiteRuns, AnUnreadableListIsReportedAndNeverPassesForNothingFound) {
    const SampleSite changed({"--venues-per-area", "4", "--unreadable-count", "13"});
    auto harness = Window(changed);
    Start(*harness, {kTokyo}, "changed.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->messages.size(), 2u);
    // The list could not be read, and the window says so instead of reporting nothing found.
    EXPECT_EQ(harness->dialogs->messages[0].text,
              QString::fromUtf8("次の都道府県の検索結果を読み取れませんでした：\n東京都\n"
                                "サイトの構成が変わった可能性があります。"));
    EXPECT_EQ(harness->dialogs->messages[0].caption, "Error");
    // The next message says nothing was fetched; it is not the nothing-found message.
    EXPECT_EQ(harness->dialogs->messages[1].text,
              QString::fromUtf8("結婚式場情報を1件も取得できませんでした。"));
    EXPECT_EQ(harness->dialogs->messages[1].caption, "Error");
}

TEST_F(SiteRuns, TheStatusLineShowsARetryAndTheRunCompletes) {
    // Each page answers "429, try again in 300 s" once; the harness's seconds are milliseconds.
    const SampleSite busy({"--venues-per-area", "2", "--fail-first", "1", "--fail-with", "429",
                           "--retry-after", "300"});
    auto harness = Window(busy);
    Start(*harness, {kTokyo}, "busy.csv");
    // The status line ends with retry 1/2 while the run waits; EXPECT rather than ASSERT, so the
    // run is still awaited.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return harness->form->lblStatus->text().endsWith(QString::fromUtf8(" 再試行 1/2")); },
        kRunLimitMs));
    // Each page succeeds on its second request, so the run completes.
    ASSERT_TRUE(WaitUntilIdle(*harness));
    EXPECT_EQ(harness->dialogs->Captions(), std::vector<QString>{kDoneCaption});
    EXPECT_GT(CsvLines(harness->folder / "busy.csv"), 1);
}

TEST_F(SiteRuns, RunWithoutVenuesShowsM8) {
    auto harness = Window(*emptySite);
    Start(*harness, {kTokyo}, "empty.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->messages.size(), 1u);
    EXPECT_EQ(harness->dialogs->messages[0].text,
              QString::fromUtf8("該当する結婚式場情報は見つかりませんでした。"));
    EXPECT_EQ(harness->dialogs->messages[0].caption, QString::fromUtf8("検索終了"));
    EXPECT_EQ(harness->dialogs->messages[0].style, MessageStyle::Notice);
    // The run state value expected after a run that found nothing.
    EXPECT_EQ(harness->form->RunState(), 1);
    // Nothing to put in a file: none is made, and the part file is gone.
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "empty.csv"));
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "empty.csv.part"));
}

TEST_F(SiteRuns, AnUnreachableSiteKeepsTheEarlierFileAndNeverSaysNothingFound) {
    // Nothing listens on the discard port of the loopback.
    WindowHarness harness("http://127.0.0.1:9");
    // An earlier file of a header and 14 rows with CRLF line ends, to show it is left untouched.
    std::string earlier = "header\r\n";
    for (int row = 0; row < 14; ++row)
        earlier += "\"row " + std::to_string(row) + "\"\r\n";
    WriteBytes(harness.folder / "down.csv", earlier);
    // Yes to the overwrite question, so the file would be replaced if the run fetched anything.
    harness.dialogs->answer = [](const ShownMessage& m) {
        return m.caption == QString::fromUtf8("上書き確認");
    };
    Start(harness, {kTokyo, kOsaka}, "down.csv");
    ASSERT_TRUE(WaitUntilIdle(harness));

    // The earlier bytes are unchanged.
    EXPECT_EQ(ReadBytes(harness.folder / "down.csv"), earlier);
    EXPECT_FALSE(std::filesystem::exists(harness.folder / "down.csv.part"));
    ASSERT_EQ(harness.dialogs->messages.size(), 2u);
    // The summary gives the failed pages, their main cause and the SiteRoot to check.
    EXPECT_EQ(harness.dialogs->messages[0].text,
              QString::fromUtf8("2 件のページを取得できませんでした。\n"
                                "主な原因: 接続できませんでした（2 件）\n"
                                "ネットワーク接続と接続先（SiteRoot: http://127.0.0.1:9）を確認して"
                                "ください。"));
    EXPECT_EQ(harness.dialogs->messages[1].text,
              QString::fromUtf8("結婚式場情報を1件も取得できませんでした。\n"
                                "以前のファイルはそのまま残してあります：\n") +
                  OutputIn(harness, "down.csv"));
    // Every message is an "Error" notice and none says nothing was found.
    for (const auto& m : harness.dialogs->messages) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.style, MessageStyle::Notice);
        EXPECT_FALSE(m.text.contains(QString::fromUtf8("見つかりませんでした")));
    }
}

TEST_F(SiteRuns, ExtensionRuleNamesTheFileTheRunWrites) {
    // No extension gets .csv; .csv in any letter case is kept; another extension gets .csv
    // appended; a dot in a folder name is no extension.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"plain", "plain.csv"},
                 {"upper.CSV", "upper.CSV"},
                 {"mixed.cSv", "mixed.cSv"},
                 {"liste.txt", "liste.txt.csv"},
                 {"dots.v1/name", "dots.v1/name.csv"}};
    auto harness = Window(*site);
    // The folder has to exist for dots.v1/name.
    std::filesystem::create_directory(harness->folder / "dots.v1");
    for (const auto& c : cases) {
        harness->dialogs->messages.clear();
        Start(*harness, {kTokyo}, c.chosen);
        // The path is fixed as the run starts, before it ends.
        EXPECT_EQ(harness->form->FOutputPath(), OutputIn(*harness, c.written)) << c.chosen;
        ASSERT_TRUE(WaitUntilIdle(*harness));
        EXPECT_GT(CsvLines(harness->folder / c.written), 1) << c.chosen;
        EXPECT_EQ(harness->dialogs->Captions(), std::vector<QString>{kDoneCaption}) << c.chosen;
    }
}

TEST_F(SiteRuns, ExistingFileIsReplacedAfterYesOrWhenTheDialogAskedAlready) {
    auto harness = Window(*site);
    WriteBytes(harness->folder / "typed.csv", "old");
    WriteBytes(harness->folder / "asked.csv", "old");
    // Yes to the overwrite question.
    harness->dialogs->answer = [](const ShownMessage& m) {
        return m.caption == QString::fromUtf8("上書き確認");
    };
    // typed becomes typed.csv, a name the save dialog never asked about, so the window asks before
    // replacing it.
    Start(*harness, {kTokyo}, "typed");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    EXPECT_EQ(harness->dialogs->Captions(),
              (std::vector<QString>{QString::fromUtf8("上書き確認"), kDoneCaption}));
    EXPECT_NE(ReadBytes(harness->folder / "typed.csv"), "old");

    // The name as chosen: the dialog has asked about it, so no second question.
    harness->dialogs->messages.clear();
    Start(*harness, {kTokyo}, "asked.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    EXPECT_EQ(harness->dialogs->Captions(), std::vector<QString>{kDoneCaption});
    EXPECT_NE(ReadBytes(harness->folder / "asked.csv"), "old");
}

TEST_F(SiteRuns, CancelAnsweredNoGoesOnThenYesSaysHowManyRowsWereKeptAndWhere) {
    auto harness = Window(*slowSite);
    Start(*harness, {kTokyo, kOsaka}, "cancel.csv");
    ASSERT_TRUE(WaitForVenues(*harness));

    harness->form->btnCancel->click();  // answered No
    // The cancel was declined and the run goes on.
    EXPECT_EQ(harness->form->RunState(), 0);
    EXPECT_TRUE(harness->form->btnCancel->isEnabled());
    EXPECT_TRUE(harness->form->FBusy());

    // From here on, cancel questions are answered Yes.
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kCancelCaption; };
    harness->form->btnCancel->click();
    // The run state value while the confirmed cancel waits for the worker.
    EXPECT_EQ(harness->form->RunState(), 2);
    ASSERT_TRUE(WaitUntilIdle(*harness));

    // Two cancel questions, then the notice that the run was cancelled.
    ASSERT_EQ(harness->dialogs->messages.size(), 3u);
    EXPECT_EQ(harness->dialogs->messages[0].text,
              QString::fromUtf8("取得処理を中断します。\nよろしいですか？"));
    EXPECT_EQ(harness->dialogs->messages[0].style, MessageStyle::Question);
    EXPECT_EQ(harness->dialogs->Captions(),
              (std::vector<QString>{kCancelCaption, kCancelCaption, kCancelledCaption}));
    // The rows written before the cancel stay, and the run stopped before its end.
    const int lines = CsvLines(harness->folder / "cancel.csv");
    EXPECT_GT(lines, 1);
    // Two areas of 24 venues: fewer than a header and 48 rows.
    EXPECT_LT(lines, 1 + 48);
    // ... and that starting it again continues it.
    EXPECT_EQ(harness->dialogs->messages[2].text,
              QString::fromUtf8("取得処理を中断しました。\n完了した %1 件を保存しました：\n")
                      .arg(lines - 1) +
                  OutputIn(*harness, "cancel.csv") +
                  QString::fromUtf8("\n同じ都道府県・条件のまま同じファイルを指定して取得を開始"
                                    "すると、続きから再開できます。"));
    EXPECT_EQ(harness->dialogs->messages[2].style, MessageStyle::Notice);
    EXPECT_TRUE(harness->form->btnAction->isEnabled());
    // A cancel does not quit the program.
    EXPECT_EQ(harness->quitCalls, 0);
}

TEST_F(SiteRuns, TheBarTellsWhereTheWholeRunStands) {
    auto harness = Window(*slowSite);
    // The bar shows no text before a run.
    EXPECT_FALSE(harness->form->prgBar->isTextVisible());
    Start(*harness, {kTokyo, kOsaka}, "bar.csv");
    ASSERT_TRUE(WaitForVenues(*harness));
    // The first prefecture is under way: none done yet, its rows counted, the clock running.
    static const QRegularExpression whole(
        QString::fromUtf8("^0/2 都道府県・([0-9]+)件・経過 0:[0-5][0-9]"));
    const auto match = whole.match(harness->form->prgBar->text());
    ASSERT_TRUE(match.hasMatch()) << harness->form->prgBar->text().toStdString();
    // At least one row is counted in the bar's text.
    EXPECT_GT(match.captured(1).toInt(), 0);
    EXPECT_TRUE(harness->form->prgBar->isTextVisible());

    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kCancelCaption; };
    harness->form->btnCancel->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    // The text is hidden again once the run ends.
    EXPECT_FALSE(harness->form->prgBar->isTextVisible());
}

TEST_F(SiteRuns, RowsThatCannotTakeTheFilesPlaceAreKeptBesideItAndSaidSo) {
    auto harness = Window(*slowSite);
    Start(*harness, {kTokyo}, "taken.csv");
    ASSERT_TRUE(WaitForVenues(*harness));
    // Something else takes the file's name during the run.
    std::filesystem::create_directory(harness->folder / "taken.csv");
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kCancelCaption; };
    harness->form->btnCancel->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));

    // The rows stay in the part file beside the name.
    const auto part = harness->folder / "taken.csv.part";
    const int rows = CsvLines(part) - 1;
    EXPECT_GT(rows, 0);
    ASSERT_EQ(harness->dialogs->messages.size(), 2u);
    EXPECT_EQ(
        harness->dialogs->messages[1].text,
        QString::fromUtf8("取得した %1 件で %2 を置き換えられませんでした（保存先がフォルダーに"
                          "なっています）。\n取得した結婚式場情報は次のファイルに残してあります"
                          "：\n%3")
            .arg(QString::number(rows), OutputIn(*harness, "taken.csv"),
                 OutputIn(*harness, "taken.csv.part")));
    EXPECT_EQ(harness->dialogs->messages[1].caption, "Error");
    // The directory that took the name is left in place.
    EXPECT_TRUE(std::filesystem::is_directory(harness->folder / "taken.csv"));
}

TEST_F(SiteRuns, CloseDuringRunSavesTheSelectionAndEndsWithoutReport) {
    auto harness = Window(*slowSite);
    // Yes to each close question.
    harness->dialogs->answer = [](const ShownMessage& m) { return m.caption == kCloseCaption; };
    Start(*harness, {kTokyo, kOsaka}, "closed.csv");
    ASSERT_TRUE(WaitForVenues(*harness));

    // The close is refused while the worker finishes, and the window stays up.
    EXPECT_FALSE(harness->form->close());
    EXPECT_TRUE(harness->form->isVisible());
    EXPECT_EQ(harness->form->RunState(), 6);
    // A second confirmed close while the worker finishes is asked again and changes nothing.
    EXPECT_FALSE(harness->form->close());
    EXPECT_EQ(harness->form->RunState(), 6);

    // The program quits once the worker has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness->quitCalls > 0; }, kRunLimitMs));
    EXPECT_EQ(harness->quitCalls, 1);
    EXPECT_TRUE(harness->form->Closing());
    // Two close questions and no end message.
    EXPECT_EQ(harness->dialogs->Captions(), (std::vector<QString>{kCloseCaption, kCloseCaption}));
    EXPECT_EQ(harness->dialogs->messages[0].text,
              QString::fromUtf8("取得処理の実行中ですが終了しますか？"));
    // The Area setting has 47 characters, with '1' at each checked index.
    std::string area(47, '0');
    area[kTokyo] = area[kOsaka] = '1';
    EXPECT_EQ(IniFile(harness->SettingsPath()).ReadString("Config", "Area", ""), area);
    // A close leaves the launcher's state untouched.
    EXPECT_TRUE(harness->taskbar->states.empty());
    // The complete rows of the stopped run are in the file.
    EXPECT_GT(CsvLines(harness->folder / "closed.csv"), 1);
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "closed.csv.part"));
}

TEST_F(SiteRuns, CloseAnsweredNoKeepsRunning) {
    auto harness = Window(*site);
    Start(*harness, {kTokyo}, "keep.csv");
    EXPECT_FALSE(harness->form->close());
    EXPECT_EQ(harness->form->RunState(), 0);
    ASSERT_TRUE(WaitUntilIdle(*harness));
    EXPECT_EQ(harness->dialogs->Captions(), (std::vector<QString>{kCloseCaption, kDoneCaption}));
    EXPECT_EQ(harness->quitCalls, 0);
}

TEST_F(SiteRuns, EarlyEndAfterCancelThenNewRunGetsOnlyItsOwnReport) {
    auto harness = Window(*slowSite);
    harness->dialogs->answer = [](const ShownMessage& m) {
        // Yes to the cancel questions and to the second run's completion message.
        return m.caption == kCancelCaption || m.caption == kDoneCaption;
    };
    Start(*harness, {kTokyo, kOsaka}, "first.csv");
    ASSERT_TRUE(WaitForVenues(*harness));
    harness->form->btnCancel->click();  // Yes: the worker is asked to stop
    harness->form->btnCancel->click();  // again, before its end arrived: the window ends it
    // The window ended the run itself: start is open again and no worker is left.
    EXPECT_FALSE(harness->form->btnCancel->isEnabled());
    EXPECT_TRUE(harness->form->btnAction->isEnabled());
    EXPECT_FALSE(harness->form->HasWorker());

    // A new run at once: the old worker must be gone first and its end must not reach it.
    harness->form->lstArea->SetChecked(kTokyo, false);
    harness->form->lstArea->SetChecked(kOsaka, false);
    // The first area alone, into another file.
    Start(*harness, {0}, "second.csv");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    QTest::qWait(50);  // a stray end-of-run call would arrive by now
    // The first run's cancelled notice comes once, and the completion message belongs to the
    // second run.
    EXPECT_EQ(harness->dialogs->Captions(),
              (std::vector<QString>{kCancelCaption, kCancelledCaption, kDoneCaption}));
    // The window did not wait for the first run to stop: its rows are kept once it has.
    EXPECT_EQ(
        harness->dialogs->messages[1].text,
        QString::fromUtf8("取得処理を中断しました。\n完了した結婚式場情報は、処理が止まり次第 ") +
            OutputIn(*harness, "first.csv") + QString::fromUtf8(" に保存します。"));
    // The first run's file appears only once its worker has stopped.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(harness->folder / "first.csv"); }, kRunLimitMs));
    EXPECT_GT(CsvLines(harness->folder / "first.csv"), 1);
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "first.csv.part"));
    // Only the second run's file was opened.
    EXPECT_EQ(harness->dialogs->opened, std::vector<QString>{OutputIn(*harness, "second.csv")});
    EXPECT_GT(CsvLines(harness->folder / "second.csv"), 1);
}

TEST_F(SiteRuns, WindowDestroyedMidRunJoinsItsWorker) {
    auto harness = Window(*slowSite);
    Start(*harness, {kTokyo, kOsaka}, "destroyed.csv");
    ASSERT_TRUE(WaitForVenues(*harness));
    harness->form.reset();  // must neither hang nor run anything on a dead window
    // No message was shown by a window that is gone.
    EXPECT_TRUE(harness->dialogs->messages.empty());
    // Its worker was joined and its complete rows kept.
    EXPECT_GT(CsvLines(harness->folder / "destroyed.csv"), 1);
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "destroyed.csv.part"));
}

// The save dialog's second file type writes a workbook; the type chosen is remembered, and the
// next dialog opens with it and a default name of its extension. A name that says its format
// keeps it whatever type is chosen.
TEST_F(SiteRuns, TheWorkbookFileTypeWritesAWorkbookAndIsRemembered) {
    // The file type strings must match the window's filters exactly.
    const QString csvType = QString::fromUtf8("CSV ファイル (Shift_JIS) (*.csv)");
    const QString workbookType = QString::fromUtf8("Excel ブック (*.xlsx)");
    auto harness = Window(*site);
    // The fake save dialog picks the workbook type.
    harness->dialogs->saveAnswerFileType = workbookType;
    Start(*harness, {kTokyo}, "list");
    ASSERT_TRUE(WaitUntilIdle(*harness));
    // The first dialog opens with the CSV type and a .csv default name.
    ASSERT_EQ(harness->dialogs->saveOpenedFileTypes.size(), 1u);
    EXPECT_EQ(harness->dialogs->saveOpenedFileTypes[0], csvType);
    EXPECT_TRUE(
        harness->dialogs->saveDefaults[0].endsWith(QString::fromUtf8("/カヴリン結婚式場一覧.csv")));
    const std::string workbook = ReadBytes(harness->folder / "list.xlsx");
    // A workbook is a zip archive, so its bytes begin with PK.
    EXPECT_TRUE(workbook.starts_with("PK")) << "not a workbook";
    EXPECT_FALSE(std::filesystem::exists(harness->folder / "list.csv"));
    // The chosen type is written to the settings.
    EXPECT_EQ(IniFile(harness->SettingsPath()).ReadString("Config", "FileType", ""), "xlsx");

    harness->dialogs->saveAnswerFileType.clear();  // keeps the type the dialog opens with
    // The name given ends in .csv.
    harness->dialogs->saveAnswer = OutputIn(*harness, "named.csv");
    harness->form->btnAction->click();
    ASSERT_TRUE(WaitUntilIdle(*harness));
    ASSERT_EQ(harness->dialogs->saveOpenedFileTypes.size(), 2u);
    EXPECT_EQ(harness->dialogs->saveOpenedFileTypes[1], workbookType);
    EXPECT_TRUE(harness->dialogs->saveDefaults[1].endsWith(
        QString::fromUtf8("/カヴリン結婚式場一覧.xlsx")));
    EXPECT_GT(CsvLines(harness->folder / "named.csv"), 1);  // the name said CSV
}

}  // namespace
}  // namespace kavrin::test
