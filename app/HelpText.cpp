/*
 * Builds the text for kavrin --help: one of two fixed usage blocks, chosen by the japanese flag,
 * then a blank line and a line naming the settings file in use.
 */
#include "app/HelpText.h"

namespace kavrin {

namespace {

constexpr auto kEnglishUsage =
    "Usage: kavrin [--site-root URL] [--help] [--version] [Qt options]\n"
    "\n"
    "Opens the Kavrin window: tick prefectures and venue categories, choose a CSV file and\n"
    "start a run. A second start brings the running window to the front.\n"
    "\n"
    "  --site-root URL   save the site's address (SiteRoot) before the window opens\n"
    "  -h, --help        show this help and the settings file in use\n"
    "  --version         show the version\n";

constexpr auto kJapaneseUsage =
    "使い方: kavrin [--site-root URL] [--help] [--version] [Qt のオプション]\n"
    "\n"
    "カヴリンのウィンドウを開きます。都道府県と式場の形式・条件を選び、CSV ファイルを\n"
    "指定して取得を開始します。2 つ目の起動は、実行中のウィンドウを前面に出します。\n"
    "\n"
    "  --site-root URL   サイトのアドレス（SiteRoot）を保存してから開きます\n"
    "  -h, --help        この説明と使用中の設定ファイルを表示します\n"
    "  --version         バージョンを表示します\n";

}  // namespace

std::string WindowHelpText(bool japanese, const std::filesystem::path& settingsFile) {
    std::string text = japanese ? kJapaneseUsage : kEnglishUsage;
    text += "\n";
    // An empty path stands for no known home folder, so the line says so rather than printing an
    // empty name.
    if (settingsFile.empty()) {
        text += japanese ? "設定ファイル: なし（ホームフォルダーが分かりません）"
                         : "Settings file: none (no home folder is known)";
    } else {
        text += (japanese ? "設定ファイル: " : "Settings file: ") + settingsFile.string();
    }
    // The result always ends with a newline after the settings line, in both languages and both
    // cases.
    return text + "\n";
}

}  // namespace kavrin
