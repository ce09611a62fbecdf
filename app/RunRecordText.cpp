/*
 * Turns the recorder's and the comparison's outcome structs into window messages. Each public
 * function switches on the outcome's reason and hands the nested part to a small helper in the
 * anonymous namespace: the folder problem, the record problem, the settings difference or the
 * change counts. Each helper picks a text from WindowTexts and fills in the path, the system error
 * text or the recorded value.
 */
#include "app/RunRecordText.h"

#include <QFile>

#include "app/WindowTexts.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

// Paths are held as bytes; QFile::decodeName turns them into a QString using Qt's local file-name
// encoding.
QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString ErrorText(int error) {
    return QString::fromStdString(SystemErrorText(error));
}

QString FolderProblemText(const RecordFolderProblem& problem) {
    using Reason = RecordFolderProblem::Reason;
    const QString path = PathText(problem.path);
    // The last case breaks out of the switch, so its text is returned after it; any value outside
    // the listed enumerators also gets that text.
    switch (problem.reason) {
        case Reason::NoHome:
            return Text(texts::kRecordNoHomeText);
        case Reason::CannotCreate:
            return Text(texts::kRecordFolderFailedText).arg(path, ErrorText(problem.error));
        case Reason::NotAFolder:
            return Text(texts::kRecordNotAFolderText).arg(path);
        case Reason::NotOurs:
            return Text(texts::kRecordFolderNotOursText).arg(path);
        case Reason::NotPrivate:
            return Text(texts::kRecordFolderNotPrivateText).arg(path);
        case Reason::InUse:
            break;
    }
    return Text(texts::kRecordFolderInUseText).arg(path);
}

QString RecordProblemText(const RecordProblem& problem) {
    using Kind = RecordProblem::Kind;
    const QString path = PathText(problem.path);
    switch (problem.kind) {
        // None is worded as a missing record too, so an unset kind still yields a message rather
        // than an empty string.
        case Kind::None:
        case Kind::Missing:
        case Kind::Empty:
            return Text(texts::kRecordMissingText);
        case Kind::Unreadable:
            return Text(texts::kRecordUnreadableText).arg(path, ErrorText(problem.error));
        case Kind::TooLarge:
            return Text(texts::kRecordTooLargeText).arg(path);
        case Kind::NotARecord:
            return Text(texts::kRecordNotARecordText).arg(path);
        case Kind::UnknownFormat:
            // The format number carried by the problem is shown beside the path.
            return Text(texts::kRecordUnknownFormatText).arg(path, QString::number(problem.format));
        case Kind::Damaged:
            // The problem's line number is shown as a decimal beside the path.
            return Text(texts::kRecordDamagedText).arg(path, QString::number(problem.line));
        case Kind::OtherOutput:
            break;
    }
    return Text(texts::kRecordOtherOutputText).arg(path);
}

QString DifferenceText(const SettingsDifference& difference) {
    using What = SettingsDifference::What;
    const QString recorded = QString::fromStdString(difference.recorded);
    switch (difference.what) {
        case What::SiteRoot:
            return Text(texts::kOtherSiteRootText).arg(recorded);
        case What::Areas:
            return Text(texts::kOtherAreasText).arg(recorded);
        case What::Categories:
            return Text(texts::kOtherCategoriesText).arg(recorded);
        case What::ProgramVersion:
            break;
    }
    return Text(texts::kOtherVersionText).arg(recorded, QString::fromStdString(difference.wanted));
}

QString CountsText(const ChangeCounts& counts) {
    QString text = Text(texts::kChangeCountsText)
                       .arg(QString::number(counts.added), QString::number(counts.gone),
                            QString::number(counts.changed));
    // The unconfirmed count is added only when it is positive. Example: 12 added, 3 gone, 40
    // changed and 0 unconfirmed give just the three counts, wrapped by kChangesText.
    if (counts.unconfirmed > 0) {
        text += Text(texts::kUnconfirmedCountText).arg(counts.unconfirmed);
    }
    return Text(texts::kChangesText).arg(text);
}

QString NotWrittenText(const PartFileFailure& failure) {
    const QString path = PathText(failure.path);
    // An error of zero means no system error was recorded, so the shorter text without a reason is
    // used.
    if (failure.error == 0) return Text(texts::kChangesNotWrittenText).arg(path);
    return Text(texts::kChangesNotWrittenWhyText).arg(path, ErrorText(failure.error));
}

}  // namespace

QString RecorderProblemText(const RecorderProblem& problem) {
    using Reason = RecorderProblem::Reason;
    switch (problem.reason) {
        case Reason::Folder:
            return FolderProblemText(problem.folder);
        case Reason::CannotWrite:
            return Text(texts::kRecordCannotWriteText).arg(ErrorText(problem.error));
        case Reason::NoRecord:
            return RecordProblemText(problem.record);
        case Reason::OtherSettings:
            break;
    }
    return DifferenceText(problem.difference);
}

QString ComparisonText(const ComparisonOutcome& comparison) {
    using Result = ComparisonOutcome::Result;
    switch (comparison.result) {
        case Result::NotMade:
        // Both cases give an empty string, meaning there is no comparison line to show.
        case Result::NothingToCompare:
            return {};
        case Result::NoChanges:
            return Text(texts::kNoChangesText);
        case Result::Written:
            // A workbook holds them on a sheet of its own; a CSV file has them beside it.
            return CountsText(comparison.counts) + '\n' +
                   (comparison.inOutput
                        ? Text(texts::kChangesSheetText)
                        : Text(texts::kChangesFileText).arg(PathText(comparison.changesFile)));
        case Result::CannotWrite:
            // The counts are still shown although the changes file could not be written, followed
            // by the path and the reason.
            return CountsText(comparison.counts) + '\n' + NotWrittenText(comparison.writeFailure);
        case Result::BaseUnusable:
            return Text(texts::kNotComparedText)
                .arg(comparison.csvBase ? Text(texts::kCompareFileUnusableText)
                                        : RecordProblemText(comparison.record));
        case Result::OtherScope:
            break;
    }
    // OtherScope and any unlisted value end here: the runs were not compared, and the differing
    // recorded setting is named.
    return Text(texts::kNotComparedText).arg(DifferenceText(comparison.difference));
}

}  // namespace kavrin
