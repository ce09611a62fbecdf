/*
 * Tests the program's message localisation: which locale variables select Japanese, how Fill puts
 * numbered values into a text, and that each user-facing message has the expected English and
 * Japanese wording. Small helpers build the input for each kind of message: command-line parsing,
 * settings resolution, settings-file problems, run verdicts, summary lines and progress lines.
 * InLanguage runs each case's call once under LC_ALL=C and once under ja_JP.UTF-8, setting up
 * messages as main does. Afterwards it puts the message locale back to "C", so the order in which
 * cases run does not matter.
 */
#include "cli/MessageLanguage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <functional>
#include <sstream>
#include <string>

#include "cli/CliOptions.h"
#include "cli/CommandLineRequest.h"
#include "cli/HelpText.h"
#include "cli/Messages.h"
#include "cli/ProgressDisplay.h"
#include "cli/RunReport.h"
#include "cli/SettingProblemText.h"
#include "cli/Translate.h"
#include "common/settings/IniFile.h"
#include "common/settings/SiteRoot.h"
#include "common/text/UserLanguage.h"
#include "crawl/ResolveRunSettings.h"
#include "crawl/SettingProblem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

// The rows check precedence: LC_ALL, then LC_MESSAGES, then LANG, and the first one that is set
// and not empty decides. For example, LC_ALL "C" with LANG ja_JP.UTF-8 gives English, while empty
// LC_ALL and LC_MESSAGES fall through to LANG. A bare "ja", or "ja_" followed by any region,
// codeset or modifier, selects Japanese, but "jam_XX" does not.
TEST(SelectsJapanese, FirstOfLcAllLcMessagesAndLangThatIsSetDecides) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool japanese;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "ja", true},
        {nullptr, nullptr, "ja_JP.eucJP", true},
        {nullptr, nullptr, "ja_JP@cjknarrow", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "jam_XX", false},
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "ja_JP.UTF-8", false},
        {"", "", "ja_JP.UTF-8", true},  // set but empty counts as not set
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", false},
        {nullptr, "ja_JP.UTF-8", "C.UTF-8", true},
        {"ja_JP.UTF-8", "C", "C", true},
    };
    // Each failure names all three variables, with "-" for one that is unset, so the failing row
    // can be told apart.
    for (const auto& c : cases) {
        EXPECT_EQ(SelectsJapanese(c.lcAll, c.lcMessages, c.lang), c.japanese)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// Fill replaces {n} with the n-th value, counting from 1, and the same place-holder may appear
// more than once.
TEST(Fill, PutsValuesInAnyOrderAndLeavesOtherBracesAlone) {
    EXPECT_EQ(Fill("{2} を {1} に", {"a", "b"}), "b を a に");
    EXPECT_EQ(Fill("{1}{1}", {"x"}), "xx");
    // A value holding a place-holder is not filled again.
    EXPECT_EQ(Fill("{1} {2}", {"{2}", "y"}), "{2} y");
    // With two values, {0} and {3} are out of range, {x} is not a number, and the final "{" is
    // never closed, so all of them stay as written. {12} is read as index 12, not as {1} followed
    // by "2}".
    EXPECT_EQ(Fill("{0} {3} {x} {12} {", {"a", "b"}), "{0} {3} {x} {12} {");
}

// The message text of what a call produced, in the language the environment selects as
// kavrin-crawl's main does; English again afterwards.
std::string InLanguage(const char* lcAll, const std::function<std::string()>& message) {
    // gettext consults LANGUAGE ahead of the locale, so it is cleared for the call and LC_ALL
    // alone decides the language.
    const test::ScopedEnvironment language("LANGUAGE", nullptr);
    const test::ScopedEnvironment locale("LC_ALL", lcAll);
    // The locale folder the build defines is passed in, so the translations are found without
    // installing the program.
    SetUpMessageLanguage(KAVRIN_LOCALE_DIR);
    std::string text = message();
    // SetUpMessageLanguage has switched the message locale; it is set back to "C" so a Japanese
    // case does not leave later cases or tests in Japanese.
    std::setlocale(LC_MESSAGES, "C");
    return text;
}

std::string UsageErrorOf(std::vector<std::string_view> args) {
    // Returns "(no error)" when parsing succeeds, so an option that was wrongly accepted shows up
    // as a readable text mismatch instead of a failed access.
    const auto parsed = ParseCommandLine(args);
    const auto* error = std::get_if<UsageError>(&parsed);
    return error ? error->message : "(no error)";
}

// The first problem the resolver finds with these options and settings, worded.
std::string ProblemOf(const CliOptions& options, const IniFile& settings) {
    // Only the first problem is worded, so a case has to make its problem the first one the
    // resolver reports.
    const auto resolved = ResolveRunSettings(CommandLineRequest(options), settings);
    return resolved.problems.empty() ? "(no problem)"
                                     : SettingProblemText(resolved.problems.front());
}

// The problem is attributed to the settings file at a fixed path, so the expected texts can quote
// that path.
SettingProblem FileProblem(Setting setting, ProblemKind kind, std::string value) {
    SettingProblem problem;
    problem.setting = setting;
    problem.kind = kind;
    problem.origin = SettingOrigin::SettingsFile;
    problem.value = std::move(value);
    problem.settingsFile = "/home/u/.config/kavrin/kavrin.ini";
    return problem;
}

// A refused settings file has an empty value; error defaults to 0, which means no system error
// number.
SettingProblem Refused(SettingsFileFault fault, int error = 0) {
    auto problem = FileProblem(Setting::SettingsFile, ProblemKind::FileRefused, "");
    problem.fileFault = fault;
    problem.error = error;
    return problem;
}

SettingProblem BadSiteRoot(std::string value, SiteRootFault fault) {
    // siteRootFault records which part of the address was rejected and chooses the reason shown
    // after the colon.
    auto problem = FileProblem(Setting::SiteRoot, ProblemKind::NotSiteAddress, std::move(value));
    problem.siteRootFault = fault;
    return problem;
}

// Every prefecture and every category is ticked, so no selection problem comes first and the
// resolver reports the settings file's SiteRoot.
CliOptions EverythingTicked() {
    CliOptions options;
    options.areas = AreaSelection{true};
    options.categories = CategorySelection{true};
    return options;
}

RunSummary Summary(int rows, int failedPages, std::chrono::milliseconds elapsed) {
    RunSummary summary;
    summary.rowCount = rows;
    // rowsWritten follows the row count: zero rows means no rows written. The site root and output
    // path are fixed so the verdicts can quote them.
    summary.rowsWritten = rows > 0;
    summary.outcome.rowsWritten = rows;
    summary.outcome.failedPages = failedPages;
    summary.siteRoot = "http://127.0.0.1:9";
    summary.outputPath = "/data/v.csv";
    summary.elapsed = elapsed;
    return summary;
}

std::string VerdictOf(RunSummary summary) {
    // Only the verdict's error text is compared; an empty string means the run was not judged a
    // failure.
    return JudgeRun(summary).error;
}

RunSummary Interrupted(int rows) {
    // The run is marked interrupted with the given rows written; the elapsed time plays no part in
    // this verdict.
    auto summary = Summary(rows, 0, {});
    summary.interrupted = true;
    return summary;
}

RunSummary NotCreated() {
    auto summary = Summary(0, 0, {});
    // No CSV was created and no rows were written, which gives the "cannot create the output file"
    // verdict.
    summary.outcome.csvCreated = false;
    return summary;
}

RunSummary EarlierKept(RunSummary summary) {
    // The earlier output file was left in place, which adds "the earlier … was kept" to the
    // verdict.
    summary.fate = OutputFate::EarlierKept;
    return summary;
}

RunSummary NotReadInFull(RunSummary summary) {
    // Three areas were not read in full. Area 12 read 30 of 100 venues (Shortfall). Area 26's
    // count could not be read (-1, 0 read). Area 46's result list was never fetched. The verdict
    // lists them in this order as 東京都, 大阪府 and 沖縄県.
    summary.outcome.incompleteAreas = {{12, IncompleteArea::Reason::Shortfall, 100, 30},
                                       {26, IncompleteArea::Reason::CountUnreadable, -1, 0},
                                       {46, IncompleteArea::Reason::ListNotFetched, 0, 0}};
    return summary;
}

CrawlCounters Retrying(CrawlCounters counters, int retry, int retries) {
    // Retry is the current attempt and Retries the number allowed, shown as "retry 1/2".
    counters.Retry = retry;
    counters.Retries = retries;
    return counters;
}

CrawlCounters Counters(int area, int done, int total) {
    // Only the current prefecture and its done and total counts are set; the prefecture count is
    // left at its default.
    CrawlCounters counters;
    counters.CurrentArea = area;
    counters.DoneCount = done;
    counters.TotalCount = total;
    return counters;
}

// Tokyo's status, third of 47 prefectures, on a 40-column terminal.
std::string FortyColumnProgress() {
    std::ostringstream out;
    // The width callback reports 40 columns, narrower than the full status line, so the line is
    // shortened.
    ProgressDisplay display(out, ProgressDisplay::Mode::Terminal, [] { return 40; });
    CrawlCounters setUp;
    setUp.AreaCount = 47;
    display.SetUp(setUp);
    // Three Steps make the third prefecture current, which gives the "[3/47]" prefix.
    for (int area = 0; area < 3; ++area)
        display.Step(Counters(area, 0, 0));
    display.Status(Counters(12, 19, 250));
    const auto text = out.str();
    // Only the last redraw is kept: the text after the final carriage return, up to the
    // erase-to-end-of-line sequence. The earlier Step lines are dropped.
    const auto start = text.rfind('\r') + 1;
    return text.substr(start, text.rfind("\x1b[K") - start);
}

std::string PartFileNotCreated() {
    // ENOENT makes the message include the system's reason for that error, in the current message
    // language.
    return PartFileFailureText({PartFileFailure::Reason::CannotCreate, "/x/v.csv.part", ENOENT});
}

// The "no prefecture ticked" and "nothing found" rows expect the same text in both languages, so
// that text is not translated.
TEST(Messages, EachExistsInEnglishAndJapaneseAndTheWindowsTextsStayAsTheyAre) {
    using std::chrono::milliseconds;
    const test::TempFolder folder;
    // The settings file has CRLF line ends and sets only SiteRoot, to an address whose scheme is
    // not accepted.
    test::WriteBytes(folder / "kavrin.ini", "[Config]\r\nSiteRoot=ftp://x\r\n");
    const IniFile badSiteRoot(folder / "kavrin.ini");
    // The settings file's full path appears in the expected texts of the "bad site root setting"
    // row.
    const std::string ini = (folder / "kavrin.ini").string();
    const struct {
        const char* what;
        std::function<std::string()> message;
        std::string english;
        std::string japanese;
    } cases[] = {
        {"usage",
         [] {
             // Only the usage text's first line is compared, so the rest of the help can change
             // without breaking this row.
             const std::string usage(UsageText());
             return usage.substr(0, usage.find('\n'));
         },
         "Usage: kavrin-crawl [--area LIST] [--category LIST] [--output FILE]",
         "使い方: kavrin-crawl [--area 一覧] [--category 一覧] [--output ファイル]"},
        {"unknown option", [] { return UsageErrorOf({"--bogus"}); }, "unknown option --bogus",
         "不明なオプション --bogus"},
        {"missing value", [] { return UsageErrorOf({"--output"}); }, "--output needs a value",
         "--output には値が必要です"},
        {"bad prefecture",
         [] {
             // 13 is valid; 48 lies outside 1-47 and is the number the error names.
             return UsageErrorOf({"--area", "13,48"});
         },
         "--area: no prefecture number 48 (use 1-47, a name such as 東京都, or all)",
         "--area: 都道府県の番号 48 はありません（1～47、東京都 のような名前、または all "
         "を指定してください）"},
        {"bad category",
         [] {
             // "洋風" is not a category name, so the text is quoted in the error as given.
             return UsageErrorOf({"--category", "洋風"});
         },
         "--category: unknown category \"洋風\" (use 1-16, a name such as 教会式, or all)",
         "--category: 不明な式場の形式・条件「洋風」（1～16、教会式 のような名前、または all "
         "を指定してください）"},
        {"bad site root option",
         [] {
             // An address with a path after the host is rejected; the reason in brackets comes
             // from kSiteRootForm.
             return UsageErrorOf({"--site-root", "http://h/p"});
         },
         "--site-root: \"http://h/p\" is not a site address (" + std::string(kSiteRootForm) + ")",
         "--site-root: 「http://h/p」はサイトのアドレスではありません（http:// または "
         "https://、ホスト名、省略可能な :ポート、末尾に / を 1 つまで）"},
        {"bad site root setting", [&] { return ProblemOf(EverythingTicked(), badSiteRoot); },
         "SiteRoot \"ftp://x\" in " + ini +
             " is not a site address: it does not start with http:// or https://",
         ini + " の SiteRoot「ftp://x」はサイトのアドレスではありません: http:// または "
               "https:// で始まっていません"},
        {"site root in Shift_JIS, shown as written",
         [] {
             // The value is raw Shift_JIS bytes. The expected texts show them converted to UTF-8
             // in both languages.
             return SettingProblemText(
                 BadSiteRoot("http://\x89\xEF\x8F\xEA.example/", SiteRootFault::BadHost));
         },
         "SiteRoot \"http://会場.example/\" in /home/u/.config/kavrin/kavrin.ini is not a site "
         "address: its host name cannot be read",
         "/home/u/.config/kavrin/kavrin.ini の SiteRoot「http://会場.example/」はサイトのアドレスで"
         "はありません: ホスト名を読み取れません"},
        {"site root with a path, in UTF-8",
         [] { return SettingProblemText(BadSiteRoot("http://h/会場", SiteRootFault::Path)); },
         "SiteRoot \"http://h/会場\" in /home/u/.config/kavrin/kavrin.ini is not a site address: "
         "it has a path after the host",
         "/home/u/.config/kavrin/kavrin.ini の SiteRoot「http://h/会場」はサイトのアドレスではあり"
         "ません: ホスト名の後ろにパスがあります"},
        {"retries in Shift_JIS, control characters shown as ?",
         [] {
             // The value holds Shift_JIS bytes followed by an escape character; the expected text
             // shows the escape replaced by "?".
             return SettingProblemText(
                 FileProblem(Setting::Retries, ProblemKind::OutOfRange, "\x8E\x4F\x1B[2J"));
         },
         "Retries \"三?[2J\" in /home/u/.config/kavrin/kavrin.ini is not a number from 0 to 10",
         "/home/u/.config/kavrin/kavrin.ini の Retries「三?[2J」は 0 から 10 "
         "までの数ではありません"},
        {"settings file is a folder",
         [] { return SettingProblemText(Refused(SettingsFileFault::Folder)); },
         "the settings file /home/u/.config/kavrin/kavrin.ini is a folder, not a file",
         "設定ファイル /home/u/.config/kavrin/kavrin.ini はファイルではなくフォルダーです"},
        {"settings file is a FIFO or a device",
         [] { return SettingProblemText(Refused(SettingsFileFault::NotRegularFile)); },
         "the settings file /home/u/.config/kavrin/kavrin.ini is not a regular file (a FIFO, a "
         "device or a socket); it was not read",
         "設定ファイル /home/u/.config/kavrin/kavrin.ini は通常のファイルではない（名前付きパイプ、"
         "デバイスまたはソケット）ため読み込みませんでした"},
        {"settings file is another user's link in a shared folder",
         [] { return SettingProblemText(Refused(SettingsFileFault::ForeignLink)); },
         "the settings file /home/u/.config/kavrin/kavrin.ini is another user's symbolic link in "
         "a folder everyone may write to; it was not followed",
         "設定ファイル /home/u/.config/kavrin/kavrin.ini "
         "は誰でも書き込めるフォルダーにある他のユーザーのシンボリックリンクのため、たどりませんで"
         "し"
         "た"},
        {"settings file over the bound",
         [] { return SettingProblemText(Refused(SettingsFileFault::TooLarge)); },
         "the settings file /home/u/.config/kavrin/kavrin.ini is larger than 1 MiB; it was not "
         "read and is left as it is",
         "設定ファイル /home/u/.config/kavrin/kavrin.ini は 1 MiB "
         "を超えているため読み込まず、そのまま残しました"},
        {"no prefecture ticked",
         [&] {
             CliOptions options;
             // Default options with an empty prefecture selection: the missing prefecture is
             // reported ahead of the settings file's bad SiteRoot.
             options.areas = AreaSelection{};
             return ProblemOf(options, badSiteRoot);
         },
         "都道府県は１つ以上を選択してください。", "都道府県は１つ以上を選択してください。"},
        {"nothing found", [] { return VerdictOf(Summary(0, 0, {})); },
         std::string(kNothingFoundText), std::string(kNothingFoundText)},
        {"ambiguous prefecture",
         [] {
             // "福" is part of more than one prefecture name, so the error lists every match
             // instead of picking one.
             return UsageErrorOf({"--area", "福"});
         },
         "--area: \"福\" fits several prefectures: 福島県, 福井県, 福岡県",
         "--area: 「福」に当てはまる都道府県が複数あります: 福島県、福井県、福岡県"},
        {"ambiguous category",
         [] {
             // "挙式" is part of two category names, so both are listed.
             return UsageErrorOf({"--category", "挙式"});
         },
         "--category: \"挙式\" fits several categories: 挙式会場, 挙式のみＯＫ",
         "--category: 「挙式」に当てはまる式場の形式・条件が複数あります: 挙式会場、挙式のみＯＫ"},
        // The system's reason in the message's language, in UTF-8.
        {"part file not created", PartFileNotCreated,
         "cannot create /x/v.csv.part: No such file or directory; nothing was fetched",
         "/x/v.csv.part を作成できませんでした: "
         "そのようなファイルやディレクトリはありません。何も取得していません"},
        {"output not created", [] { return VerdictOf(NotCreated()); },
         "cannot create the output file /data/v.csv; nothing was fetched",
         "出力ファイル /data/v.csv を作成できませんでした。何も取得していません"},
        {"interrupted, one row", [] { return VerdictOf(Interrupted(1)); },
         "interrupted; /data/v.csv keeps the 1 row written so far",
         "中断しました。/data/v.csv にはそれまでに書き出した 1 件が残っています"},
        {"interrupted, rows", [] { return VerdictOf(Interrupted(3)); },
         "interrupted; /data/v.csv keeps the 3 rows written so far",
         "中断しました。/data/v.csv にはそれまでに書き出した 3 件が残っています"},
        {"site unreachable, earlier file kept",
         [] { return VerdictOf(EarlierKept(Summary(0, 2, {}))); },
         "incomplete, no row written: 2 pages could not be fetched from SiteRoot "
         "http://127.0.0.1:9: check --site-root (or SiteRoot in kavrin.ini) and the connection; "
         "the earlier /data/v.csv was kept as it was",
         "不完全で、1 件も書き出せませんでした（SiteRoot http://127.0.0.1:9 から 2 "
         "件のページを取得できませんでした）。--site-root（または kavrin.ini の "
         "SiteRoot）とネットワーク接続を確認してください。以前の /data/v.csv はそのまま残しました"},
        {"incomplete with rows", [] { return VerdictOf(NotReadInFull(Summary(30, 1, {}))); },
         "incomplete: 1 page could not be fetched from SiteRoot http://127.0.0.1:9; not read in "
         "full: 東京都 (30 of 100 venues read), 大阪府 (result list unreadable), 沖縄県 (result "
         "list not fetched)",
         "不完全です: SiteRoot http://127.0.0.1:9 から 1 "
         "件のページを取得できませんでした。すべては読み取れなかった都道府県: "
         "東京都（100件中30件）、大阪府（検索結果を読み取れず）、沖縄県（検索結果を取得できず）"},
        {"no site address", [] { return NoSiteRootText("/home/u/.config/kavrin/kavrin.ini"); },
         "no site address is set: put SiteRoot=https://... in section [Config] of "
         "/home/u/.config/kavrin/kavrin.ini, or pass --site-root URL",
         "サイトのアドレスが設定されていません: /home/u/.config/kavrin/kavrin.ini の [Config] "
         "セクションに SiteRoot=https://... を書くか、--site-root URL を指定してください"},
        {"summary", [] { return SummaryLine(Summary(1, 0, milliseconds(4567))); },
         "1 row written, 0 pages not fetched, 4.5 s, /data/v.csv",
         "1 件を書き出し、取得できなかったページ 0 件、4.5 秒、/data/v.csv"},
        {"summary, minutes", [] { return SummaryLine(Summary(120, 1, milliseconds(125'000))); },
         "120 rows written, 1 page not fetched, 2 min 05 s, /data/v.csv",
         "120 件を書き出し、取得できなかったページ 1 件、2 分 05 秒、/data/v.csv"},
        {"progress", [] { return StatusText(Counters(12, 3, 25)); },
         "東京都 - fetching venue information 3/25", "東京都 - 結婚式場情報 取得中 3件/25件"},
        {"progress, retry", [] { return StatusText(Retrying(Counters(12, 3, 25), 1, 2)); },
         "東京都 - fetching venue information 3/25 retry 1/2",
         "東京都 - 結婚式場情報 取得中 3件/25件 再試行 1/2"},
        {"progress, total unknown", [] { return StatusText(Counters(46, 0, -1)); },
         "沖縄県 - fetching venue information 0/-1", "沖縄県 - 結婚式場情報 取得中 0件/-1件"},
        {"progress, 40 columns", FortyColumnProgress, "[3/47] 東京都 - fetching venue 19/250",
         "[3/47] 東京都 - 結婚式場情報 19件/250件"},
    };
    for (const auto& c : cases) {
        // Every row runs twice, first under LC_ALL=C for English and then under ja_JP.UTF-8 for
        // Japanese.
        EXPECT_EQ(InLanguage("C", c.message), c.english) << c.what;
        EXPECT_EQ(InLanguage("ja_JP.UTF-8", c.message), c.japanese) << c.what;
    }
}

}  // namespace
}  // namespace kavrin
