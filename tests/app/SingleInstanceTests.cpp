// The per-user lock, and a second start of the program.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cerrno>
#include <utility>

#include "app/HelpText.h"
#include "app/LockFailureText.h"
#include "app/SingleInstance.h"
#include "common/settings/IniFile.h"
#include "common/text/SystemErrorText.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

TEST(SingleInstance, OnlyOneHolderUntilItIsReleased) {
    TempFolder folder;
    // The result is true only when this call holds the lock, and its lock member owns the hold.
    auto first = SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search");
    ASSERT_TRUE(first);
    const auto second = SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search");
    // A second acquire of the same name in the same folder is refused but flagged as heldElsewhere
    // with no failure; a different name in that folder is not affected.
    EXPECT_FALSE(second);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_FALSE(second.failure);
    EXPECT_TRUE(SingleInstance::AcquireIn(folder.Path(), "Other_Name"));

    // Moving the lock out and resetting the emptied source shows that the hold travels with the
    // moved object: the reset releases nothing, so the next acquire still reports heldElsewhere.
    auto moved = std::move(*first.lock);
    first.lock.reset();
    EXPECT_TRUE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search").heldElsewhere);
    { [[maybe_unused]] auto released = std::move(moved); }
    // Only after the scope above destroys the moved holder can the name be taken again, so
    // destroying the holder is what releases the lock.
    EXPECT_TRUE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"));
}

// Anything but a lock held elsewhere is a failure with the path and the system's reason, not
// a silent end as if another copy were running.
TEST(SingleInstance, FailuresOtherThanAHeldLockSayWhy) {
    TempFolder folder;
    std::filesystem::create_symlink(folder / "elsewhere", folder / "Kavrin_Search.lock");
    const auto link = SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search");
    // The folder itself does not exist. The expected ENOENT shows the lock does not create its
    // folder.
    const auto missing = SingleInstance::AcquireIn(folder / "missing", "Kavrin_Search");
    // Both attempts must fail without heldElsewhere, so the caller can tell them apart from a
    // running copy.
    for (const auto* attempt : {&link, &missing}) {
        EXPECT_FALSE(*attempt);
        EXPECT_FALSE(attempt->heldElsewhere);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
    const auto lockPath = folder / "Kavrin_Search.lock";
    // This is an assertion and not an expectation because every check below dereferences both
    // failures.
    ASSERT_TRUE(link.failure && missing.failure);
    EXPECT_EQ(link.failure->step, LockFailure::Step::OpenFile);
    EXPECT_EQ(link.failure->path, lockPath);
    EXPECT_EQ(link.failure->error, ELOOP);
    EXPECT_EQ(missing.failure->path, folder / "missing" / "Kavrin_Search.lock");
    EXPECT_EQ(missing.failure->error, ENOENT);
    // The window's message, in its own words, names the file and gives the system's reason.
    EXPECT_EQ(LockFailureText(*link.failure),
              QString::fromUtf8("起動を確認するためのロックファイルを用意できませんでした。\n"
                                "ロックファイル %1 を開けません（%2）")
                  .arg(QString::fromStdString(lockPath.string()),
                       QString::fromStdString(SystemErrorText(ELOOP))));
}

// Without a session bus there is nobody to ask to raise the window: the second copy just ends.
TEST(SingleInstance, SecondStartOfTheProgramEndsWithCodeOne) {
    // The bus address points at a path where nothing listens. XDG_RUNTIME_DIR is the temp folder,
    // so the program's lock lands where AcquireIn(folder.Path()) looks. The offscreen platform
    // lets the window start without a display.
    TempFolder folder;
    std::filesystem::create_directory(folder / "config");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS",
                       QString::fromStdString("unix:path=" + (folder / "no-bus").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(KAVRIN_EXE, {});
    // A started process is not yet a locked one. The poll that follows retries until its own
    // acquire fails, and each acquire that succeeds is a discarded temporary, so it releases at
    // once and never blocks the program.
    ASSERT_TRUE(first.waitForStarted());
    // Running once its lock is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"); }, 20'000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(KAVRIN_EXE, {});
    // The second copy must end on its own, normally, with code 1 and nothing on stdout or stderr,
    // while the first keeps running.
    ASSERT_TRUE(second.waitForFinished(20'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy is killed and reaped so no process outlives the test.
    first.kill();
    first.waitForFinished();
}

// kavrin --site-root URL: a valid address is saved before the window opens; a bad one ends the
// program with status 2 and saves nothing.
TEST(SiteRootOption, SavesAValidAddressAndOpensTheWindow) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "bin");
    const auto program = folder / "bin" / "kavrin";
    // Every run in this test uses the copy, not KAVRIN_EXE.
    std::filesystem::copy_file(KAVRIN_EXE, program);
    // The config folder is never created beforehand, so the file's absence after a refusal shows
    // nothing was saved.
    const auto settings = folder / "config" / "kavrin" / "kavrin.ini";
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    // Refused in the language --help speaks, with the reason.
    const struct {
        // This is the LC_ALL value for one run.
        const char* locale;
        // This is the exact stderr text expected for that locale.
        const char* said;
    } refusals[] = {
        {"C",
         "kavrin: --site-root: \"ftp://venues.test\" is not a site address: it does not start "
         "with http:// or https://\n"},
        {"ja_JP.UTF-8",
         "kavrin: --site-root: 「ftp://venues.test」はサイトのアドレスではありません: http:// "
         "または https:// で始まっていません\n"},
    };
    // LC_ALL goes into a copy of the environment, so the later good run keeps the inherited
    // locale.
    for (const auto& refusal : refusals) {
        QProcess bad;
        auto badEnvironment = environment;
        badEnvironment.insert("LC_ALL", refusal.locale);
        bad.setProcessEnvironment(badEnvironment);
        bad.start(QString::fromStdString(program.string()), {"--site-root", "ftp://venues.test"});
        ASSERT_TRUE(bad.waitForFinished(20'000));
        EXPECT_EQ(bad.exitCode(), 2);
        EXPECT_EQ(QString::fromUtf8(bad.readAllStandardError()), QString::fromUtf8(refusal.said));
        // The file is checked after each refusal, not only once at the end.
        EXPECT_FALSE(std::filesystem::exists(settings));
    }
    // The option without its value opens no window either.
    QProcess bare;
    auto bareEnvironment = environment;
    bareEnvironment.insert("LC_ALL", "C");
    bare.setProcessEnvironment(bareEnvironment);
    // The option comes with no value at all, which is refused with status 2 and a reason that says
    // the value is empty.
    bare.start(QString::fromStdString(program.string()), {"--site-root"});
    ASSERT_TRUE(bare.waitForFinished(20'000));
    EXPECT_EQ(bare.exitCode(), 2);
    EXPECT_TRUE(bare.readAllStandardError().contains("it is empty"));

    QProcess good;
    good.setProcessEnvironment(environment);
    good.start(QString::fromStdString(program.string()), {"--site-root=http://127.0.0.1:9/"});
    ASSERT_TRUE(good.waitForStarted());
    // The window is up once its lock is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"); }, 20'000));
    // This is read only after the lock is held, so the save came before the window took its lock.
    EXPECT_EQ(IniFile(settings).ReadString("Config", "SiteRoot", ""), "http://127.0.0.1:9");
    // Unlike the kill in the test above, this sends a terminate request, and the program must then
    // end within the limit.
    good.terminate();
    EXPECT_TRUE(good.waitForFinished(20'000));
}

// --help and --version answer on stdout before anything else: no window, no lock, no file.
TEST(ProgramStart, HelpAndVersionAnswerWithoutAWindow) {
    TempFolder folder;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    // With no platform plugin and no display, any attempt to open a window would fail the run.
    environment.remove("QT_QPA_PLATFORM");  // no display either: nothing may need one
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("LC_ALL", "C");  // the English help

    // The lambda uses EXPECT and not ASSERT because gtest's ASSERT macros only work in functions
    // that return void, and this one returns stdout.
    const auto run = [&](const QString& option) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(KAVRIN_EXE, {option});
        EXPECT_TRUE(process.waitForFinished(20'000));
        EXPECT_EQ(process.exitCode(), 0) << option.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    EXPECT_EQ(run("--version"), QStringLiteral("kavrin " KAVRIN_VERSION "\n"));
    const auto help = run("--help");
    EXPECT_TRUE(help.startsWith("Usage: kavrin")) << help.toStdString();
    EXPECT_TRUE(help.endsWith(
        "Settings file: " + QString::fromStdString((folder / "config/kavrin/kavrin.ini").string()) +
        "\n"))
        << help.toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder / "Kavrin_Search.lock"));
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));

    // An answer that cannot be written (a full disk) is no success.
    for (const QString option : {"--help", "--version"}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile("/dev/full");
        process.start(KAVRIN_EXE, {option});
        EXPECT_TRUE(process.waitForFinished(20'000));
        EXPECT_NE(process.exitCode(), 0) << option.toStdString();
        EXPECT_TRUE(process.readAllStandardError().startsWith("kavrin: write error: "))
            << option.toStdString();
    }
    // Said in Japanese where --help would be.
    QProcess japanese;
    auto japaneseEnvironment = environment;
    // This is the same full-disk case under a Japanese locale, where the error prefix must be in
    // Japanese.
    japaneseEnvironment.insert("LC_ALL", "ja_JP.UTF-8");
    japanese.setProcessEnvironment(japaneseEnvironment);
    japanese.setStandardOutputFile("/dev/full");
    japanese.start(KAVRIN_EXE, {"--help"});
    EXPECT_TRUE(japanese.waitForFinished(20'000));
    EXPECT_NE(japanese.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(japanese.readAllStandardError())
                    .startsWith(QString::fromUtf8("kavrin: 書き込みエラー: ")));
}

// --help speaks Japanese or English by the rule kavrin-crawl follows: the first of LC_ALL,
// LC_MESSAGES and LANG that is set; GNU LANGUAGE does not override it.
TEST(ProgramStart, HelpFollowsLcAllLcMessagesAndLangInThatOrder) {
    TempFolder folder;
    // Null means the variable is removed, and a string means it is set to that value, even when
    // the string is empty.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        // This is whether the Japanese help is expected.
        bool japanese;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, true},
        {nullptr, nullptr, "C", nullptr, false},
        {nullptr, nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "ja_JP.UTF-8", "en", true},
        {"C", nullptr, "ja_JP.UTF-8", nullptr, false},
        {"", "ja_JP.UTF-8", "C", nullptr, true},  // set but empty counts as not set
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", nullptr, false},
        {nullptr, nullptr, "ja_JP.SJIS", nullptr, true},  // a locale no system has set up
    };
    // This is the settings path the last line of the help must name, in either language.
    const auto settings = QString::fromStdString((folder / "config/kavrin/kavrin.ini").string());
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the runner's environment.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
        const std::pair<const char*, const char*> variables[] = {{"LC_ALL", c.lcAll},
                                                                 {"LC_MESSAGES", c.lcMessages},
                                                                 {"LANG", c.lang},
                                                                 {"LANGUAGE", c.language}};
        // Removing the null entries keeps values inherited from the runner from deciding the case.
        // For example, with {"", "ja_JP.UTF-8", "C"} the empty LC_ALL is skipped and LC_MESSAGES
        // gives Japanese.
        for (const auto& [name, value] : variables) {
            if (value) {
                environment.insert(name, value);
            } else {
                environment.remove(name);
            }
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(KAVRIN_EXE, {"--help"});
        ASSERT_TRUE(process.waitForFinished(20'000));
        EXPECT_EQ(process.exitCode(), 0);
        const auto help = QString::fromUtf8(process.readAllStandardOutput());
        // This labels a failing case by its LC_ALL, LC_MESSAGES and LANG, with "-" for unset;
        // LANGUAGE is left out.
        const auto where = std::string(c.lcAll ? c.lcAll : "-") + " " +
                           (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-");
        if (c.japanese) {
            EXPECT_TRUE(help.startsWith("使い方: kavrin [--site-root URL]")) << where;
            EXPECT_TRUE(help.endsWith("\n設定ファイル: " + settings + "\n")) << where;
        } else {
            EXPECT_TRUE(help.startsWith("Usage: kavrin [--site-root URL]")) << where;
            EXPECT_TRUE(help.endsWith("\nSettings file: " + settings + "\n")) << where;
        }
    }
}

// With an empty second argument, the help's last line says no settings file is known. The first
// argument picks the language: false gives English, true gives Japanese.
TEST(ProgramStart, HelpSaysWhenNoSettingsFileIsKnown) {
    EXPECT_TRUE(
        WindowHelpText(false, {}).ends_with("\nSettings file: none (no home folder is known)\n"));
    EXPECT_TRUE(WindowHelpText(true, {}).ends_with(
        "\n設定ファイル: なし（ホームフォルダーが分かりません）\n"));
}

}  // namespace
}  // namespace kavrin::test
