// The window and a settings file it cannot use: a bad site address is mended in the address
// dialog, other values and a refused file are told in Japanese, each value as its user wrote it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/CheckListBox.h"
#include "app/CheckedInputDialog.h"
#include "app/QtTranslations.h"
#include "app/SettingProblemText.h"
#include "common/settings/IniFile.h"
#include "common/settings/SettingsFileRead.h"
#include "crawl/ResolveRunSettings.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

// The same caption is used when the dialog is opened and when its title is checked, so the two
// cannot drift apart.
const QString kSiteRootTitle = QString::fromUtf8("接続先の設定");

// fromStdString reads UTF-8, so the Japanese literals and the folder path come through unchanged.
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// One area and one category are ticked, so a click on the action button gets past the selection
// check and reaches the settings file.
void TickTokyoAndChurch(TFrmMain& form) {
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
}

// Every problem the window words, found by the resolver from a settings file, in the window's
// words: Japanese, the value as written whatever its encoding.
TEST(SettingProblemText, EachProblemInTheWindowsWords) {
    const TempFolder folder;
    const auto ini = folder / "kavrin.ini";
    const QString file = Utf8(ini.string());
    // badOption and nothingTicked each change one field of this request, so every case fails for
    // one reason only.
    RunRequest window;
    window.origin = SettingOrigin::Window;
    window.areas = AreaSelection{true};
    window.categories = CategorySelection{true};
    RunRequest badOption = window;
    // This address comes with the request, not from the file, so the expected text names the
    // start-up value and that case writes an empty file.
    badOption.siteRoot = "https://h:443/x";
    RunRequest nothingTicked = window;
    nothingTicked.categories = CategorySelection{};

    const struct {
        const char* name;
        RunRequest request;
        std::string content;
        QString text;
    } cases[] = {
        {"no category ticked", nothingTicked, "[Config]\r\nSiteRoot=http://h\r\n",
         Utf8("式場の形式・条件は１つ以上を選択してください。")},
        {"site address with a path, in UTF-8", window, "[Config]\r\nSiteRoot=http://h/会場/\r\n",
         Utf8("設定ファイル ") + file +
             Utf8(" の SiteRoot \"http://h/会場/\" は接続先のアドレスとして使えません。\n"
                  "ホスト名の後ろにパスがあります（末尾に付けられるのは / 1 つだけです）。")},
        {"site address in Shift_JIS", window,
         "[Config]\r\nSiteRoot=https://\x89\xEF\x8F\xEA.example\r\n",
         Utf8("設定ファイル ") + file +
             Utf8(" の SiteRoot \"https://会場.example\" は接続先のアドレスとして使えません。\n"
                  "ホスト名を読み取れません。")},
        {"site address with user info", window, "[Config]\r\nSiteRoot=http://me@h\r\n",
         Utf8("設定ファイル ") + file +
             Utf8(" の SiteRoot \"http://me@h\" は接続先のアドレスとして使えません。\n"
                  "ホスト名の前にユーザー情報（user@）があります。")},
        {"site address the window was started with", badOption, "",
         Utf8("起動時に指定された接続先 \"https://h:443/x\" は使えません。\n"
              "ホスト名の後ろにパスがあります（末尾に付けられるのは / 1 つだけです）。")},
        {"Retries in Shift_JIS", window, "[Config]\r\nSiteRoot=http://h\r\nRetries=\x8E\x4F\r\n",
         Utf8("設定ファイル ") + file +
             Utf8(" の Retries \"三\" は 0 から 10 までの数ではありません。")},
    };
    // The same file is rewritten for every case, and only the first problem is compared.
    for (const auto& c : cases) {
        WriteBytes(ini, c.content);
        const auto run = ResolveRunSettings(c.request, IniFile(ini));
        // ASSERT stops the case here, so front() is never called on an empty list.
        ASSERT_FALSE(run.problems.empty()) << c.name;
        EXPECT_EQ(SettingProblemText(run.problems.front()), c.text) << c.name;
    }
}

// written holds the raw bytes put in the file, and shown holds the text the dialog is expected to
// display.
struct BadSiteRootCase {
    const char* name;
    std::string written;  // as in the file
    QString shown;        // as the dialog opens with it
    QString reason;
};

TEST(BadSiteRoot, OpensTheAddressDialogWithTheValueAsWrittenAndTheReasonThenSavesTheMend) {
    const BadSiteRootCase cases[] = {
        {"path", "http://127.0.0.1:9/wedding/", "http://127.0.0.1:9/wedding/",
         Utf8("ホスト名の後ろにパスがあります（末尾に付けられるのは / 1 つだけです）")},
        {"Shift_JIS host", "http://\x89\xEF\x8F\xEA.example", Utf8("http://会場.example"),
         Utf8("ホスト名を読み取れません")},
        {"port", "http://127.0.0.1:99999", "http://127.0.0.1:99999",
         Utf8("ポート番号が 1 から 65535 までの数ではありません")},
        {"no scheme", "127.0.0.1:9", "127.0.0.1:9",
         Utf8("http:// または https:// で始まっていません")},
    };
    for (const auto& c : cases) {
        // A fresh harness for each case keeps the counts of messages, inputs and save dialogs
        // starting from zero.
        WindowHarness harness(std::nullopt);
        WriteBytes(harness.SettingsPath(),
                   "[Config]\r\nSiteRoot=" + c.written + "\r\nRetries=1\r\n");
        // The fake dialog gives this queued answer, and it has to be a usable address for the mend
        // to be accepted and saved.
        harness.dialogs->inputAnswers = {"http://127.0.0.1:9"};
        TickTokyoAndChurch(*harness.form);
        harness.form->btnAction->click();

        // Told first, naming the file, then offered for mending.
        ASSERT_EQ(harness.dialogs->messages.size(), 1u) << c.name;
        // The value is quoted as the file held it, decoded to text, so both the Shift_JIS case and
        // the UTF-8 cases are covered.
        EXPECT_TRUE(harness.dialogs->messages[0].text.contains("\"" + c.shown + "\""))
            << c.name << ": " << harness.dialogs->messages[0].text.toStdString();
        EXPECT_TRUE(harness.dialogs->messages[0].text.contains(c.reason)) << c.name;
        ASSERT_EQ(harness.dialogs->inputs.size(), 1u) << c.name;
        EXPECT_EQ(harness.dialogs->inputs[0].caption, kSiteRootTitle);
        // The dialog opens with the bad value already filled in and the reason shown as its
        // refusal, without the closing 。 that the message carries.
        EXPECT_EQ(harness.dialogs->inputInitials[0], c.shown) << c.name;
        EXPECT_EQ(harness.dialogs->inputRefusals[0], c.reason) << c.name;

        // The mend replaces the bad value, the rest of the file stays, and the run goes on to
        // the save dialog.
        EXPECT_EQ(ReadBytes(harness.SettingsPath()),
                  "[Config]\r\nSiteRoot=http://127.0.0.1:9\r\nRetries=1\r\n")
            << c.name;
        // Exactly one save dialog shows that the run carried on after the mend.
        EXPECT_EQ(harness.dialogs->saveDefaults.size(), 1u) << c.name;
    }
}

TEST(BadSiteRoot, TheAddressDialogRefusesWhatIsNoAddressAndSaysWhy) {
    // Real dialogs are used here, not the harness's recorder, so the refusal label and the OK
    // button can be checked.
    const auto qtTexts = InstallQtTranslations();
    QWidget parent;
    QtDialogs dialogs(&parent);
    bool inspected = false;
    // A zero-delay timer fires once InputText's modal loop is running, so the lambda finds the
    // open dialog; an ASSERT in it only leaves the lambda, which leaves inspected false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CheckedInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), kSiteRootTitle);
        auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
        auto* refusal = dialog->findChild<QLabel*>(QStringLiteral("refusal"));
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(value && refusal && ok);
        EXPECT_EQ(value->text(), "http://u@h");
        EXPECT_EQ(refusal->text(), Utf8("ホスト名の前にユーザー情報（user@）があります"));
        // OK stays disabled as long as a refusal is shown.
        EXPECT_FALSE(ok->isEnabled());

        value->setText("https://www.kavrin.example");  // the placeholder
        EXPECT_FALSE(refusal->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());
        value->clear();  // nothing typed: nothing to point out, but no answer either
        EXPECT_TRUE(refusal->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());

        // A port and a single trailing slash are accepted, which clears the refusal and enables
        // OK.
        value->setText("http://h:8080/");
        EXPECT_TRUE(refusal->text().isEmpty());
        EXPECT_TRUE(ok->isEnabled());
        inspected = true;
        ok->click();
    });
    // SiteRootRefusal is the check the dialog runs on each edit to fill the refusal label.
    const auto answer = dialogs.InputText(kSiteRootTitle, QString::fromUtf8("アドレス"),
                                          "http://u@h", SiteRootRefusal);
    EXPECT_TRUE(inspected);
    EXPECT_EQ(answer, std::optional<QString>("http://h:8080/"));
}

TEST(BadRetries, IsToldInJapaneseWithTheValueAsWrittenAndNoRunStarts) {
    WindowHarness harness;
    // Unlike SiteRoot, a bad Retries gets no dialog for mending; the message is the only response.
    WriteBytes(harness.SettingsPath(), "[Config]\r\nRetries=\x8E\x4F\r\n");  // 三 in Shift_JIS
    TickTokyoAndChurch(*harness.form);
    harness.form->btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    EXPECT_EQ(harness.dialogs->messages[0].text,
              Utf8("設定ファイル ") + Utf8(harness.SettingsPath().string()) +
                  Utf8(" の Retries \"三\" は 0 から 10 までの数ではありません。"));
    EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
    EXPECT_TRUE(harness.dialogs->inputs.empty());
    EXPECT_TRUE(harness.dialogs->saveDefaults.empty());
    // No worker means the run never started.
    EXPECT_FALSE(harness.form->HasWorker());
}

// A settings "file" that is a folder, a FIFO, a device or too large: said when the window opens
// and again at a start, which it stops; the file is never written over, so nothing is lost.
TEST(RefusedSettingsFile, IsToldAtTheStartOfTheWindowAndOfARunAndNeverWrittenOver) {
    // The header plus kMaxSettingsFileBytes filler bytes puts the file over the limit by exactly
    // the header's length.
    const std::string large = "[Config]\r\nArea=1\r\n" + std::string(kMaxSettingsFileBytes, ';');
    {
        WindowHarness harness;
        WriteBytes(harness.SettingsPath(), large);
        harness.form->lstArea->SetChecked(0, true);
        // Saving the selection would normally rewrite the file, so comparing the bytes afterwards
        // shows the oversized file was left alone.
        harness.form->SaveSelection();
        EXPECT_EQ(ReadBytes(harness.SettingsPath()), large);
    }
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* text;  // after the file's name
    } cases[] = {
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); },
         " はフォルダーのため読み込めません。"},
        {"FIFO", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         " は通常のファイルではない（名前付きパイプやデバイスなど）ため読み込みません。"},
        {"link to /dev/zero",
         [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         " は通常のファイルではない（名前付きパイプやデバイスなど）ため読み込みません。"},
        {"over 1 MiB", [&](const auto& path) { WriteBytes(path, large); },
         " は 1 MiB を超えているため読み込みません。ファイルはそのまま残してあります。"},
        // Last: it needs root, and is skipped without.
        {"another user's link in a sticky world-writable folder",
         [](const auto& path) {
             // The link points to a real settings file, so the read would succeed if the link were
             // followed.
             WriteBytes(path.parent_path() / "victim.ini", "[Config]\r\nArea=1\r\n");
             std::filesystem::create_symlink("victim.ini", path);
             // 01777 makes the folder sticky and world-writable, which is the setting this case is
             // about.
             ASSERT_EQ(chmod(path.parent_path().c_str(), 01777), 0);
             // Changing the owner of the link itself to an id other than the test's own needs
             // root; without root the case is skipped.
             if (lchown(path.c_str(), geteuid() + 4242, static_cast<gid_t>(-1)) != 0) {
                 GTEST_SKIP() << "giving a link to another user needs root";
             }
         },
         " は誰でも書き込めるフォルダーにある他のユーザーのシンボリックリンクのため読み込みません"
         "。"},
    };
    for (const auto& c : cases) {
        WindowHarness harness;
        c.make(harness.SettingsPath());
        // GTEST_SKIP inside the lambda only returns from the lambda, so the test has to check for
        // the skip and stop here itself.
        if (IsSkipped()) return;
        const QString text =
            Utf8("設定ファイル ") + Utf8(harness.SettingsPath().string()) + Utf8(c.text);
        TFrmMain& form = *harness.form;
        form.show();
        // Showing the window and processing events lets the check run when the window opens and
        // post the first message.
        QCoreApplication::processEvents();
        ASSERT_EQ(harness.dialogs->messages.size(), 1u) << c.name;
        EXPECT_EQ(harness.dialogs->messages[0].text, text) << c.name;
        EXPECT_EQ(harness.dialogs->messages[0].caption, "Error") << c.name;

        // symlink_status looks at the entry itself, not at what a link points to, so the later
        // check can see that the entry was not replaced by a file.
        const auto kind = std::filesystem::symlink_status(harness.SettingsPath()).type();
        TickTokyoAndChurch(form);
        form.btnAction->click();
        // The start of a run repeats the same message rather than trying to use the file.
        ASSERT_EQ(harness.dialogs->messages.size(), 2u) << c.name;
        EXPECT_EQ(harness.dialogs->messages[1].text, text) << c.name;
        EXPECT_TRUE(harness.dialogs->saveDefaults.empty()) << c.name;
        EXPECT_FALSE(form.HasWorker()) << c.name;

        EXPECT_TRUE(form.close()) << c.name;  // saves the selection, which cannot go there
        EXPECT_EQ(std::filesystem::symlink_status(harness.SettingsPath()).type(), kind) << c.name;
        // Only the last case creates victim.ini, and its content must come through untouched.
        if (std::filesystem::exists(harness.folder / "victim.ini")) {
            EXPECT_EQ(ReadBytes(harness.folder / "victim.ini"), "[Config]\r\nArea=1\r\n");
        }
    }
}

}  // namespace
}  // namespace kavrin::test
