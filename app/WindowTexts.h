#pragma once

// Every text the window shows, in one place (UTF-8). The window is Japanese whatever the locale.

#include <QString>

namespace kavrin {

inline QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

namespace texts {

// The form.
inline constexpr auto kTitle = "カヴリン結婚式場情報取得ソフト";
inline constexpr auto kAreaBox = " 所在地の選択 : ";
inline constexpr auto kCategoryBox = " 式場の形式・条件選択 : ";
inline constexpr auto kStartButton = "取得開始 (&R)";
inline constexpr auto kCancelButton = "キャンセル (&C)";
inline constexpr auto kInitialStatus = "\u3000\u3000";

// The status line.
inline constexpr auto kFetchingText = "ページ情報を取得中です。しばらくお待ちください。";
inline constexpr auto kStatusMiddle = " - 結婚式場情報 取得中 ";
inline constexpr auto kStatusDone = "件/";
inline constexpr auto kStatusTotal = "件";
inline constexpr auto kRetryMiddle = " 再試行 ";
// While a prefecture's result list is tried again it has no counts yet.
inline constexpr auto kListRetryMiddle = " - 検索結果を取得中";

// The progress bar's text: where the whole run stands.
inline constexpr auto kRunProgress = "%1/%2 都道府県・%3件・経過 %4";
inline constexpr auto kRunTimeLeft = "・残り%1";

// Times.
inline constexpr auto kSeconds = "%1秒";
inline constexpr auto kMinutesSeconds = "%1分%2秒";
inline constexpr auto kHoursMinutesSeconds = "%1時間%2分%3秒";
inline constexpr auto kAboutMinutes = "約 %1分";
inline constexpr auto kAboutHoursMinutes = "約 %1時間%2分";
inline constexpr auto kUnderAMinute = "1分未満";

// The save dialog.
inline constexpr auto kSaveTitle = "取得情報の保存先を指定してください";
// The save dialog's file types, in the order of OutputFormat.
inline constexpr auto kSaveFilterCsv = "CSV ファイル (Shift_JIS) (*.csv)";
inline constexpr auto kSaveFilterWorkbook = "Excel ブック (*.xlsx)";

// Message boxes, by the situation that shows them.
inline constexpr auto kErrorCaption = "Error";
inline constexpr auto kNoAreaText = "都道府県は１つ以上を選択してください。";              // M1
inline constexpr auto kNoCategoryText = "式場の形式・条件は１つ以上を選択してください。";  // M2
inline constexpr auto kInUseText =
    "選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。";  // M3
inline constexpr auto kCancelText = "取得処理を中断します。\nよろしいですか？";            // M4
inline constexpr auto kCancelCaption = "中断確認";
inline constexpr auto kCloseText = "取得処理の実行中ですが終了しますか？";  // M5
inline constexpr auto kCloseCaption = "終了確認";
inline constexpr auto kDoneText =
    "結婚式場情報の取得が完了しました。\n保存したファイルを開きますか？";  // M6
inline constexpr auto kDoneCaption = "処理確認";
inline constexpr auto kFileGoneText = "該当するファイルが見つかりませんでした。";     // M7
inline constexpr auto kNothingText = "該当する結婚式場情報は見つかりませんでした。";  // M8
inline constexpr auto kNothingCaption = "検索終了";
inline constexpr auto kOverwriteText = "%1 は既に存在します。\n上書きしますか？";
inline constexpr auto kOverwriteCaption = "上書き確認";

// The end of a run: what it wrote, where, and in what time (before M6's question).
inline constexpr auto kDoneSummaryText = "保存した件数: %1 件\n保存先: %2\n所要時間: %3";
inline constexpr auto kOpenFailedText = "このファイルを開くプログラムが見つかりませんでした。\n%1";
// A run that wrote nothing although it did not get everything: no "nothing found" (M8).
inline constexpr auto kNothingFetchedText = "結婚式場情報を1件も取得できませんでした。";
inline constexpr auto kEarlierKeptText = "以前のファイルはそのまま残してあります：\n%1";
// A cancelled run.
inline constexpr auto kCancelledCaption = "中断";
inline constexpr auto kCancelledText = "取得処理を中断しました。";
inline constexpr auto kCancelledRowsText = "完了した %1 件を保存しました：\n%2";
inline constexpr auto kCancelledNoRowsText = "保存した結婚式場情報はありません。";
inline constexpr auto kCancelledPendingText =
    "完了した結婚式場情報は、処理が止まり次第 %1 に保存します。";
// Rows that could not take the chosen file's place.
inline constexpr auto kPartKeptText =
    "取得した %1 件で %2 を置き換えられませんでした（%3）。\n取得した結婚式場情報は次のファイルに"
    "残してあります：\n%4";
inline constexpr auto kOutputNowText = "保存先が%1になっています";

// A run whose record shows it stopped before its end (stopped, or pages left unread): it can
// be continued, and a run that continued one says where its rows came from.
inline constexpr auto kResumeCaption = "再開確認";
inline constexpr auto kResumeText =
    "前回の取得は途中で終了しています（%1件取得済み）。続きから再開しますか？";
inline constexpr auto kResumeFailedText = "前回の取得の続きを始められませんでした。\n%1";
inline constexpr auto kContinueText =
    "同じ都道府県・条件のまま同じファイルを指定して取得を開始すると、続きから再開できます。";
inline constexpr auto kResumedRowsText = "内訳: 前回の記録から %1 件、今回の取得 %2 件";

// What changed since the last run of the same file.
inline constexpr auto kChangesText = "前回からの変更: %1";
inline constexpr auto kChangeCountsText = "新規 %1件、掲載終了 %2件、変更 %3件";
inline constexpr auto kUnconfirmedCountText = "、未確認 %1件";
inline constexpr auto kChangesFileText = "変更の一覧: %1";
inline constexpr auto kChangesSheetText = "変更の一覧: このブックのシート「変更」";
inline constexpr auto kNoChangesText = "前回からの変更: なし";
inline constexpr auto kChangesNotWrittenText = "変更の一覧を %1 に書き込めませんでした。";
inline constexpr auto kChangesNotWrittenWhyText = "変更の一覧を %1 に書き込めませんでした（%2）。";
inline constexpr auto kNotComparedText = "前回の取得とは比較していません：%1";
inline constexpr auto kCompareFileUnusableText = "比較するファイルを使えません";
inline constexpr auto kOtherSiteRootText = "接続先が前回（%1）と異なります";
inline constexpr auto kOtherAreasText = "都道府県が前回（%1）と異なります";
inline constexpr auto kOtherCategoriesText = "式場の形式・条件が前回（%1）と異なります";
inline constexpr auto kOtherVersionText =
    "前回はバージョン %1 で取得しています（このバージョンは %2）";

// The run's record (in the user's state folder) and why it could not be kept or read.
inline constexpr auto kNoRecordKeptText = "実行記録を残せませんでした：%1";
inline constexpr auto kRecordWriteFailedText =
    "実行記録の書き込みに失敗したため、取得を途中で終了しました（%1）。";
inline constexpr auto kRecordNoHomeText = "実行記録を置くホームフォルダーが分かりません";
inline constexpr auto kRecordFolderFailedText = "記録フォルダー %1 を使えません（%2）";
inline constexpr auto kRecordNotAFolderText =
    "%1 はフォルダーではありません（リンクかファイルがあります）";
inline constexpr auto kRecordFolderNotOursText = "記録フォルダー %1 は他のユーザーのものです";
inline constexpr auto kRecordFolderNotPrivateText =
    "記録フォルダー %1 は他のユーザーも開ける設定です（0700 にしてください）";
inline constexpr auto kRecordFolderInUseText = "記録フォルダー %1 は別の取得が使用中です";
inline constexpr auto kRecordCannotWriteText = "実行記録を書き込めません（%1）";
inline constexpr auto kRecordMissingText = "前回の取得の記録がありません";
inline constexpr auto kRecordUnreadableText = "記録 %1 を読み込めません（%2）";
inline constexpr auto kRecordTooLargeText = "記録 %1 は実行記録としては大きすぎます";
inline constexpr auto kRecordNotARecordText = "%1 は実行記録ではありません";
inline constexpr auto kRecordUnknownFormatText =
    "記録 %1 はこのバージョンでは読めない形式（%2）です";
inline constexpr auto kRecordDamagedText = "記録 %1 の %2 行目が壊れています";
inline constexpr auto kRecordOtherOutputText = "見つかった記録は別のファイル %1 のものです";

// Why the chosen file cannot be written (the run does not start).
inline constexpr auto kPartCreateFailedText = "出力ファイルを作成できませんでした。\n%1\n%2";
inline constexpr auto kLinkNotFollowedText =
    "%1 は、誰でも書き込めるフォルダー %2 "
    "にある他のユーザーのシンボリックリンクです。\n安全のため、"
    "このファイルには保存しません。";
inline constexpr auto kTooManyLinksText =
    "%1 はシンボリックリンクをたどりきれないため、保存先にできません。";
inline constexpr auto kNotRegularText = "%1 は%2で、通常のファイルではないため保存先にできません。";
inline constexpr auto kPartNotRegularText =
    "%1 は%2で、以前の取得が残した一時ファイルではありません。\n削除するか、別のファイル名を選んで"
    "ください。";
// What stands at a path where a file was expected.
inline constexpr auto kKindFolder = "フォルダー";
inline constexpr auto kKindFifo = "名前付きパイプ（FIFO）";
inline constexpr auto kKindDevice = "デバイス";
inline constexpr auto kKindSocket = "ソケット";
inline constexpr auto kKindLink = "シンボリックリンク";
inline constexpr auto kKindSpecial = "特殊なファイル";

// The end of a run that did not get everything.
inline constexpr auto kFetchFailedText = "%1 件のページを取得できませんでした。";
inline constexpr auto kFetchFailedReason = "主な原因: %1（%2 件）";
inline constexpr auto kCheckConnectionText =
    "ネットワーク接続と接続先（SiteRoot: %1）を確認してください。";
inline constexpr auto kCheckScratchDiskText = "一時フォルダーのディスクの空きを確認してください。";
// Why pages could not be fetched.
inline constexpr auto kFailedHttpStatus = "サーバーがエラー（HTTP %1）を返しました";
inline constexpr auto kFailedTimedOut = "応答がなく時間切れになりました";
inline constexpr auto kFailedTooLarge = "ページが %1 を超えていました";
inline constexpr auto kFailedOffSite = "サイトの外（%1）へ転送されました";
inline constexpr auto kFailedOffSiteHosts = "サイトの外（%1 など）へ転送されました";
inline constexpr auto kFailedRedirect = "転送（リダイレクト）を受け付けませんでした";
inline constexpr auto kFailedNameLookup = "ホスト名を解決できませんでした";
inline constexpr auto kFailedConnection = "接続できませんでした";
inline constexpr auto kFailedConnectionLost = "接続が途中で切れました";
inline constexpr auto kFailedSecureConnection = "安全な接続（TLS）を確立できませんでした";
inline constexpr auto kFailedScratchDiskFull = "一時フォルダーのディスクがいっぱいです";
inline constexpr auto kFailedScratchFile = "一時ファイルを書き込めませんでした";
inline constexpr auto kFailedTransfer = "転送に失敗しました";
inline constexpr auto kBytes = "%1 バイト";
inline constexpr auto kCreateFailedText = "出力ファイルを作成できませんでした。\n%1";
inline constexpr auto kWriteFailedText = "出力ファイルへの書き込みに失敗しました。\n%1";
inline constexpr auto kUnexpectedText = "取得処理中にエラーが発生しました。\n%1";
inline constexpr auto kUnreadListText =
    "次の都道府県の検索結果を読み取れませんでした：%1\nサイトの構成が変わった可能性があります。";
inline constexpr auto kShortfallText =
    "次の都道府県では、表示された件数の一部しか取得できませんでした：%1";
inline constexpr auto kShortfallLine = "%1（%2件中%3件）";

// The program's start: the lock that keeps to one copy per user.
inline constexpr auto kLockFailedText =
    "起動を確認するためのロックファイルを用意できませんでした。\n%1";
inline constexpr auto kLockFolderFailedText = "フォルダー %1 を作成できません（%2）";
inline constexpr auto kLockFolderNotPrivateText =
    "フォルダー %1 はこのユーザー専用のフォルダーではありません";
inline constexpr auto kLockFileFailedText = "ロックファイル %1 を開けません（%2）";
inline constexpr auto kLockTakeFailedText = "ロックファイル %1 をロックできません（%2）";
// The window itself failed (what the failure says follows, as it came).
inline constexpr auto kWindowFailedText = "予期しないエラーのため終了します。\n%1";

// The address dialog.
inline constexpr auto kSiteRootTitle = "接続先の設定";
inline constexpr auto kSiteRootPrompt =
    "取得先サイトのアドレスを入力してください（例: https://www.example.jp）";
inline constexpr auto kBadSiteRootText = "接続先のアドレスが正しくありません。\n%1";
inline constexpr auto kPlaceholderSiteRoot =
    "仮のアドレスのままです。実際のサイトのアドレスを入力してください";

// Why a text is no site address (%1 in the texts below; the address dialog shows it too).
inline constexpr auto kSiteRootEmpty = "アドレスが入力されていません";
inline constexpr auto kSiteRootNoScheme = "http:// または https:// で始まっていません";
inline constexpr auto kSiteRootUserInfo = "ホスト名の前にユーザー情報（user@）があります";
inline constexpr auto kSiteRootPath =
    "ホスト名の後ろにパスがあります（末尾に付けられるのは / 1 つだけです）";
inline constexpr auto kSiteRootQuery = "? や # 以降の部分（クエリ・フラグメント）があります";
inline constexpr auto kSiteRootPort = "ポート番号が 1 から 65535 までの数ではありません";
inline constexpr auto kSiteRootHost = "ホスト名を読み取れません";

// The settings file and the values in it that stop a run (%1 the file, %2 the value as written).
inline constexpr auto kBadSiteRootSettingText =
    "設定ファイル %1 の SiteRoot \"%2\" は接続先のアドレスとして使えません。\n%3。";
inline constexpr auto kBadSiteRootOptionText =
    "起動時に指定された接続先 \"%1\" は使えません。\n%2。";
inline constexpr auto kBadRetriesText =
    "設定ファイル %1 の Retries \"%2\" は 0 から %3 までの数ではありません。";
inline constexpr auto kSettingsFolderText = "設定ファイル %1 はフォルダーのため読み込めません。";
inline constexpr auto kSettingsNotRegularText =
    "設定ファイル %1 は通常のファイルではない（名前付きパイプやデバイスなど）ため読み込みません。";
inline constexpr auto kSettingsForeignLinkText =
    "設定ファイル %1 "
    "は誰でも書き込めるフォルダーにある他のユーザーのシンボリックリンクのため読み込みません。";
inline constexpr auto kSettingsTooLargeText =
    "設定ファイル %1 は %2 MiB を超えているため読み込みません。ファイルはそのまま残してあります。";
inline constexpr auto kSettingsNoPermissionText = "設定ファイル %1 を読み込む権限がありません。";
inline constexpr auto kSettingsUnreadableText = "設定ファイル %1 を読み込めませんでした。";

}  // namespace texts
}  // namespace kavrin
