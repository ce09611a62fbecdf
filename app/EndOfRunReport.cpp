#include "app/EndOfRunReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include "app/Dialogs.h"
#include "app/WindowTexts.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

QString AreaName(std::int32_t area) {
    if (area < 0 || static_cast<std::size_t>(area) >= kPrefectureNames.size()) return {};
    const std::string_view name = kPrefectureNames[static_cast<std::size_t>(area)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

void EndOfRunReport::Tell(const QString& text) {
    dialogs_.MessageBox(text, Text(texts::kErrorCaption), MessageStyle::Notice);
}

bool EndOfRunReport::ReportFailures(const EndedRun& run) {
    if (!run.outcome) return true;
    const RunOutcome& outcome = *run.outcome;
    if (!outcome.csvCreated && outcome.unexpectedError.empty()) {
        Tell(Text(texts::kCreateFailedText).arg(run.outputPath));
        return false;
    }
    if (!outcome.unexpectedError.empty()) {
        Tell(Text(texts::kUnexpectedText).arg(QString::fromStdString(outcome.unexpectedError)));
        return false;
    }
    if (outcome.csvWriteFailed) Tell(Text(texts::kWriteFailedText).arg(run.outputPath));
    if (outcome.failedPages > 0 && !run.cancelled) {
        Tell(Text(texts::kFetchFailedText)
                 .arg(outcome.failedPages)
                 .arg(QString::fromStdString(run.siteRoot)));
    }
    if (!run.cancelled) ReportIncompleteAreas(outcome.incompleteAreas);
    return true;
}

void EndOfRunReport::ReportIncompleteAreas(const std::vector<IncompleteArea>& areas) {
    QStringList unread;
    QStringList shortfalls;
    for (const IncompleteArea& area : areas) {
        // A list that was not fetched is told by the fetch-failure message: the site did not
        // answer, which says nothing about its layout.
        if (area.reason == IncompleteArea::Reason::Shortfall) {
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
    if (!parts.isEmpty()) Tell(parts.join(QStringLiteral("\n\n")));
}

void EndOfRunReport::ReportCompleted(const EndedRun& run) {
    QApplication::beep();
    QApplication::alert(&window_, 0);
    if (!dialogs_.MessageBox(Text(texts::kDoneText), Text(texts::kDoneCaption),
                             MessageStyle::QuestionDefaultNo)) {
        return;
    }
    if (QFileInfo::exists(run.outputPath)) {
        dialogs_.OpenFile(run.outputPath);
    } else {
        Tell(Text(texts::kFileGoneText));
    }
}

void EndOfRunReport::ReportNothingFound() {
    dialogs_.MessageBox(Text(texts::kNothingText), Text(texts::kNothingCaption),
                        MessageStyle::Notice);
}

}  // namespace kavrin
