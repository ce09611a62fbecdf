// What the end of a run says of its comparison with the last run, for the outcomes a window
// run on the sample site does not easily reach.

#include <gtest/gtest.h>

#include <cerrno>

#include "app/RunRecordText.h"
#include "common/text/SystemErrorText.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

using Result = ComparisonOutcome::Result;

// Each case takes a different Result; the counts read in order as new, ended, changed and
// unconfirmed, and the unconfirmed count is only spoken when it is not zero: {1, 0, 2, 0} says no
// 未確認, while {0, 3, 0, 4} below ends with 未確認 4件.
TEST(ComparisonText, SaysWhereTheChangesAreOrWhyThereWasNoComparison) {
    ComparisonOutcome inWorkbook;
    inWorkbook.result = Result::Written;
    inWorkbook.counts = {1, 0, 2, 0};
    // With inOutput set, the text points to the workbook's 変更 sheet instead of naming a separate
    // file.
    inWorkbook.inOutput = true;

    ComparisonOutcome notWritten;
    notWritten.result = Result::CannotWrite;
    notWritten.counts = {0, 3, 0, 4};
    notWritten.writeFailure.reason = PartFileFailure::Reason::CannotCreate;
    notWritten.writeFailure.path = "/data/venues_変更.csv";
    // The expected text takes SystemErrorText(EACCES) through %1, so the test does not depend on
    // how the system words the error.
    notWritten.writeFailure.error = EACCES;

    ComparisonOutcome otherCategories;
    otherCategories.result = Result::OtherScope;
    // The second string is the one quoted as the previous run's value in the expected text.
    otherCategories.difference = {SettingsDifference::What::Categories, "教会式,ホテル", "教会式"};

    ComparisonOutcome damaged;
    damaged.result = Result::BaseUnusable;
    damaged.record.kind = RecordProblem::Kind::Damaged;
    damaged.record.path = "/state/kavrin/venues.csv-0123456789ab/last.jsonl";
    // The line number is spoken as 7 行目 after the record's path.
    damaged.record.line = 7;

    ComparisonOutcome firstRun;
    firstRun.result = Result::NothingToCompare;

    const struct {
        const char* what;
        // A reference is enough here because every outcome above outlives the array.
        const ComparisonOutcome& outcome;
        QString said;
    } cases[] = {
        {"in the workbook", inWorkbook,
         QString::fromUtf8("前回からの変更: 新規 1件、掲載終了 0件、変更 2件\n"
                           "変更の一覧: このブックのシート「変更」")},
        {"changes file not written", notWritten,
         QString::fromUtf8("前回からの変更: 新規 0件、掲載終了 3件、変更 0件、未確認 4件\n"
                           "変更の一覧を /data/venues_変更.csv に書き込めませんでした（%1）。")
             .arg(QString::fromStdString(SystemErrorText(EACCES)))},
        {"other categories", otherCategories,
         QString::fromUtf8("前回の取得とは比較していません：式場の形式・条件が前回（教会式,ホテル）"
                           "と異なります")},
        {"damaged record", damaged,
         QString::fromUtf8(
             "前回の取得とは比較していません：記録 "
             "/state/kavrin/venues.csv-0123456789ab/last.jsonl の 7 行目が壊れています")},
        {"nothing to compare with", firstRun, QString()},
    };
    // The first run has nothing to compare with, so an empty QString is expected.
    for (const auto& c : cases)
        EXPECT_EQ(ComparisonText(c.outcome), c.said) << c.what;
}

}  // namespace
}  // namespace kavrin::test
