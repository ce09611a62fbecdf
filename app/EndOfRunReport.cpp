/*
 * Turns what the window knows of an ended run into message boxes through the Dialogs interface.
 * ReportFailures comes first: it tells the first failure that stands for the result itself and
 * returns false, or tells fetch failures and incomplete areas for a run not cancelled, then a kept
 * part file. Only when it returns true does the caller go on to the completed, nothing-found or
 * cancelled report. The private helpers each give one sentence or an empty string, and Lines drops
 * the empty ones, so a fact that does not apply leaves no blank line.
 */
#include "app/EndOfRunReport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "app/Dialogs.h"
#include "app/DurationText.h"
#include "app/FetchFailureText.h"
#include "app/PartFileText.h"
#include "app/RunRecordText.h"
#include "app/WindowTexts.h"
#include "common/text/SystemErrorText.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

QString AreaName(std::int32_t area) {
    // A negative or out-of-range area gives an empty name instead of reading past the table.
    if (area < 0 || static_cast<std::size_t>(area) >= kPrefectureNames.size()) return {};
    const std::string_view name = kPrefectureNames[static_cast<std::size_t>(area)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Sentences, one to a line; the empty ones left out.
QString Lines(const QStringList& lines) {
    QStringList kept = lines;
    kept.removeAll(QString());
    return kept.join('\n');
}

int RowsOf(const EndedRun& run) {
    // A run with no worker report counts 0 rows.
    return run.outcome ? run.outcome->rowsWritten : 0;
}

bool Settled(const EndedRun& run, OutputFate fate) {
    // False whenever the output has not been settled yet.
    return run.settled && run.settled->fate == fate;
}

}  // namespace

void EndOfRunReport::Tell(const QString& text) {
    dialogs_.MessageBox(text, Text(texts::kErrorCaption), MessageStyle::Notice);
}

QString EndOfRunReport::EarlierFileText(const EndedRun& run) const {
    if (!Settled(run, OutputFate::EarlierKept)) return {};
    return Text(texts::kEarlierKeptText).arg(run.outputPath);
}

bool EndOfRunReport::ReportFailures(const EndedRun& run) {
    // Without a worker report there is nothing here to check, and the caller goes on to its usual
    // report.
    if (!run.outcome) return true;
    const RunOutcome& outcome = *run.outcome;
    // This holds only when there is no unexpected error, because such an error may also leave no
    // file and has its own message next.
    if (!outcome.csvCreated && outcome.unexpectedError.empty()) {
        Tell(Lines({Text(texts::kCreateFailedText).arg(run.outputPath), EarlierFileText(run)}));
        return false;
    }
    if (!outcome.unexpectedError.empty()) {
        Tell(Lines(
            {Text(texts::kUnexpectedText).arg(QString::fromStdString(outcome.unexpectedError)),
             EarlierFileText(run)}));
        return false;
    }
    // The rows of a file that failed are not kept: neither completion nor "nothing found".
    if (outcome.csvWriteFailed) {
        Tell(Lines({Text(texts::kWriteFailedText).arg(run.outputPath), EarlierFileText(run),
                    ContinueText(run)}));
        return false;
    }
    // The run was ended where its record could take no more; its rows are kept as a cancelled
    // run's, and it can be continued once there is room again.
    if (outcome.record.writeError != 0 && !Settled(run, OutputFate::PartKept)) {
        Tell(Lines({Text(texts::kRecordWriteFailedText)
                        .arg(QString::fromStdString(SystemErrorText(outcome.record.writeError))),
                    KeptRowsText(run), ContinueText(run)}));
        return false;
    }
    // A cancelled run's missing pages and short areas are not reported.
    if (!run.cancelled) ReportFetchFailures(outcome, run.siteRoot);
    if (!run.cancelled) ReportIncompleteAreas(outcome.incompleteAreas);
    if (Settled(run, OutputFate::PartKept)) {
        const SettledOutput& settled = *run.settled;
        // The arguments are, in order: the rows, the chosen path, the reason the rows could not
        // replace it (or empty), and the part's path decoded from the local file-name encoding.
        Tell(Text(texts::kPartKeptText)
                 .arg(QString::number(RowsOf(run)), run.outputPath,
                      settled.replaceFailure ? ReplaceFailureText(*settled.replaceFailure)
                                             : QString(),
                      QFile::decodeName(settled.partPath.c_str())));
        return false;
    }
    return true;
}

// The count, the most common reason, and where to look: the network and the site's address,
// or this computer's scratch disk when that is all that failed.
void EndOfRunReport::ReportFetchFailures(const RunOutcome& outcome, const std::string& siteRoot) {
    if (outcome.failedPages <= 0) return;
    // The count is always given; the reason is given only when failures were counted by kind.
    QStringList lines{Text(texts::kFetchFailedText).arg(outcome.failedPages)};
    const auto& failures = outcome.pageFailures;
    if (!failures.empty()) {
        // Most pages first.
        const PageFailureCount& most = failures.front();
        lines << Text(texts::kFetchFailedReason)
                     .arg(FetchFailureText(most), QString::number(most.pages));
    }
    // onlyLocal needs at least one kind, so an empty list gets the connection hint with the site's
    // address.
    const bool onlyLocal =
        !failures.empty() && std::all_of(failures.begin(), failures.end(), [](const auto& count) {
            return IsLocalFailure(count.failure);
        });
    lines << (onlyLocal ? Text(texts::kCheckScratchDiskText)
                        : Text(texts::kCheckConnectionText).arg(QString::fromStdString(siteRoot)));
    Tell(Lines(lines));
}

void EndOfRunReport::ReportIncompleteAreas(const std::vector<IncompleteArea>& areas) {
    QStringList unread;
    QStringList shortfalls;
    for (const IncompleteArea& area : areas) {
        // A list that was not fetched is told by the fetch-failure message: the site did not
        // answer, which says nothing about its layout.
        if (area.reason == IncompleteArea::Reason::Shortfall) {
            // The line is filled with the prefecture's name, the count the site announced and the
            // count read.
            shortfalls << Text(texts::kShortfallLine)
                              .arg(AreaName(area.area))
                              .arg(area.announced)
                              .arg(area.read);
        } else if (area.reason == IncompleteArea::Reason::CountUnreadable) {
            unread << AreaName(area.area);
        }
    }
    // One line per prefecture, below the sentence that introduces them.
    QStringList parts;
    if (!unread.isEmpty()) parts << Text(texts::kUnreadListText).arg("\n" + unread.join('\n'));
    if (!shortfalls.isEmpty()) {
        parts << Text(texts::kShortfallText).arg("\n" + shortfalls.join('\n'));
    }
    // Both groups go in one box, with a blank line between them.
    if (!parts.isEmpty()) Tell(parts.join(QStringLiteral("\n\n")));
}

QString EndOfRunReport::KeptRowsText(const EndedRun& run) const {
    if (!run.settled) {
        // The window did not wait for the worker to stop: its rows are settled when it has.
        return Text(texts::kCancelledPendingText).arg(run.outputPath);
    }
    if (Settled(run, OutputFate::Replaced)) {
        return Text(texts::kCancelledRowsText).arg(QString::number(RowsOf(run)), run.outputPath);
    }
    // The run is settled, but nothing replaced the chosen file.
    return Lines({Text(texts::kCancelledNoRowsText), EarlierFileText(run)});
}

QString EndOfRunReport::ContinueText(const EndedRun& run) const {
    if (!run.outcome || !run.outcome->record.continuable) return {};
    const RunOutcome& outcome = *run.outcome;
    // Any one of these is enough to make the run unfinished. A finished run gets no hint even when
    // its record could be continued.
    const bool unfinished = run.cancelled || outcome.terminated || outcome.Incomplete() ||
                            outcome.csvWriteFailed || outcome.record.writeError != 0;
    return unfinished ? Text(texts::kContinueText) : QString();
}

QString EndOfRunReport::RecordLines(const EndedRun& run) const {
    if (!run.outcome) return {};
    const RecordOutcome& record = run.outcome->record;
    QString resumed;
    if (record.resumed) {
        // For example, 120 rows of which 100 came from the record gives 100 and 20.
        resumed = Text(texts::kResumedRowsText)
                      .arg(QString::number(record.rowsFromRecord),
                           QString::number(RowsOf(run) - record.rowsFromRecord));
    }
    const QString notKept =
        record.problem ? Text(texts::kNoRecordKeptText).arg(RecorderProblemText(*record.problem))
                       : QString();
    return Lines({resumed, ComparisonText(run.outcome->comparison), ContinueText(run), notKept});
}

void EndOfRunReport::ReportCompleted(const EndedRun& run) {
    QApplication::beep();
    // An alert of 0 ms keeps the window flagged until the user activates it.
    QApplication::alert(&window_, 0);
    const QString summary =
        Lines({Text(texts::kDoneSummaryText)
                   .arg(QString::number(RowsOf(run)), run.outputPath, DurationText(run.elapsed)),
               RecordLines(run)});
    // No is the default, so Enter does not open the file, and only Yes goes on.
    if (!dialogs_.MessageBox(summary + QStringLiteral("\n\n") + Text(texts::kDoneText),
                             Text(texts::kDoneCaption), MessageStyle::QuestionDefaultNo)) {
        return;
    }
    // The file's existence is checked first, so that a moved or deleted file gets its own message
    // rather than the opener's failure.
    if (!QFileInfo::exists(run.outputPath)) {
        Tell(Text(texts::kFileGoneText));
    } else if (!dialogs_.OpenFile(run.outputPath)) {
        Tell(Text(texts::kOpenFailedText).arg(run.outputPath));
    }
}

void EndOfRunReport::ReportNothingFound(const EndedRun& run) {
    // A run that did not get everything found nothing because nothing could be fetched, not
    // because the site listed nothing.
    if (run.outcome && run.outcome->Incomplete()) {
        Tell(Lines({Text(texts::kNothingFetchedText), EarlierFileText(run)}));
        return;
    }
    dialogs_.MessageBox(Text(texts::kNothingText), Text(texts::kNothingCaption),
                        MessageStyle::Notice);
}

void EndOfRunReport::ReportCancelled(const EndedRun& run) {
    dialogs_.MessageBox(Lines({Text(texts::kCancelledText), KeptRowsText(run), RecordLines(run)}),
                        Text(texts::kCancelledCaption), MessageStyle::Notice);
}

}  // namespace kavrin
