/*
 * Turns the facts of one run into the label and value lines of the workbook's run information
 * sheet, in the order RunInformationLines lists them. Small helpers word each part in Japanese:
 * ticked selections become names, the outcome becomes a state, short prefectures and a stop become
 * a list, and the comparison becomes its counts or the reason it was skipped. Every list joins its
 * items with kListSeparator, and times go through LocalTimeText.
 */
#include "crawl/RunInformation.h"

#include <ctime>
#include <span>
#include <string_view>

namespace kavrin {

namespace {

constexpr std::string_view kListSeparator = "、";

// Names of the ticked entries in index order, and an empty string when nothing is ticked. Example:
// ticked {true, false, true} gives names[0]、names[2].
template <std::size_t N>
std::string TickedNames(const std::array<bool, N>& ticked,
                        std::span<const std::string_view, N> names) {
    std::string text;
    for (std::size_t index = 0; index < N; ++index) {
        if (!ticked[index]) continue;
        if (!text.empty()) text += kListSeparator;
        text += names[index];
    }
    return text;
}

std::string AreaName(std::int32_t area) {
    // An index outside the name table shows as "?" instead of indexing past it.
    if (area < 0 || static_cast<std::size_t>(area) >= kPrefectureNames.size()) return "?";
    return std::string(kPrefectureNames[static_cast<std::size_t>(area)]);
}

std::string IncompleteAreaText(const IncompleteArea& area) {
    std::string text = AreaName(area.area) + "（";
    switch (area.reason) {
        case IncompleteArea::Reason::ListNotFetched:
            text += "検索結果を取得できず";
            break;
        case IncompleteArea::Reason::CountUnreadable:
            text += "検索結果を読み取れず";
            break;
        case IncompleteArea::Reason::Shortfall:
            // Example: announced 120 and read 97 give "120件中97件" inside the prefecture's brackets.
            text += std::to_string(area.announced) + "件中" + std::to_string(area.read) + "件";
            break;
    }
    return text + "）";
}

// A stopped run did not reach every prefecture it was to read: "none" would pass a partial
// workbook off as whole.
std::string IncompleteAreasText(const RunOutcome& outcome) {
    std::string text;
    for (const IncompleteArea& area : outcome.incompleteAreas) {
        if (!text.empty()) text += kListSeparator;
        text += IncompleteAreaText(area);
    }
    if (outcome.terminated) {
        if (!text.empty()) text += kListSeparator;
        text += "中断した都道府県とそれ以降の都道府県";
    }
    return text.empty() ? "なし" : text;
}

std::string StateText(const RunOutcome& outcome) {
    // Checked in this order, so a stopped run reads "中断" even when its file also failed, and a
    // failure outranks a shortfall.
    if (outcome.terminated) return "中断";
    if (!outcome.unexpectedError.empty() || outcome.csvWriteFailed) return "失敗";
    if (outcome.Incomplete()) return "一部未取得";
    return "完了";
}

// The counts of changes as the window words them: "新規 12件、掲載終了 3件、変更 40件".
std::string ChangeCountsText(const ChangeCounts& counts) {
    std::string text;
    const auto add = [&text](int count, std::string_view kind) {
        // A zero count is left out, so all four at zero give an empty string. Example: added 12,
        // gone 0, changed 40, unconfirmed 0 give "新規 12件、変更 40件".
        if (count == 0) return;
        if (!text.empty()) text += kListSeparator;
        text.append(kind).append(" ").append(std::to_string(count)).append("件");
    };
    add(counts.added, "新規");
    add(counts.gone, "掲載終了");
    add(counts.changed, "変更");
    add(counts.unconfirmed, "未確認");
    return text;
}

// What came of comparing the run with the earlier one.
std::string ComparisonText(const ComparisonOutcome& comparison) {
    using Result = ComparisonOutcome::Result;
    switch (comparison.result) {
        case Result::Written:
            // The sheet note is added only when the changes were written into this workbook.
            return ChangeCountsText(comparison.counts) +
                   (comparison.inOutput ? "（シート「変更」）" : "");
        case Result::NoChanges:
            return "変更なし";
        case Result::NothingToCompare:
            return "比べる前回の実行なし";
        case Result::BaseUnusable:
            return comparison.csvBase ? "比べるCSVファイルを読めず、比べていません"
                                      : "前回の実行の記録を読めず、比べていません";
        case Result::OtherScope:
            return "前回の実行と接続先または形式・条件が違うため、比べていません";
        case Result::CannotWrite:
        // Both fall through to the plain "比べていません" after the switch.
        case Result::NotMade:
            break;
    }
    return "比べていません";
}

}  // namespace

std::string LocalTimeText(std::chrono::system_clock::time_point moment) {
    const std::time_t time = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // localtime_r is the POSIX form that fills the caller's struct instead of a shared one.
    localtime_r(&time, &local);
    char text[40];
    // strftime returns 0 when the text does not fit, which yields an empty string; this format's
    // output fits well within 40 bytes.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string(text, length);
}

std::vector<InformationLine> RunInformationLines(const RunFacts& facts) {
    const RunOutcome& outcome = facts.outcome;
    // The comparison line's label names its base: an earlier CSV file when csvBase is set, else
    // the previous run.
    return {
        {"接続先", facts.siteRoot},
        {"開始日時", LocalTimeText(facts.started)},
        {"終了日時", LocalTimeText(facts.ended)},
        {"状態", StateText(outcome)},
        {"選択した都道府県", TickedNames<kPrefectureCount>(facts.areaTicked, kPrefectureNames)},
        {"選択した式場の形式・条件",
         TickedNames<kCategoryCount>(facts.categoryTicked, kCategoryNames)},
        {"取得した式場数", std::to_string(outcome.rowsWritten)},
        {"取得できなかったページ数", std::to_string(outcome.failedPages)},
        {"全件を取得できなかった都道府県", IncompleteAreasText(outcome)},
        {outcome.comparison.csvBase ? "以前のCSVファイルからの変更" : "前回の実行からの変更",
         ComparisonText(outcome.comparison)},
        {"プログラム", "Kavrin " + facts.programVersion},
    };
}

}  // namespace kavrin
