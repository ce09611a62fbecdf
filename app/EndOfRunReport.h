#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "crawl/CrawlHost.h"
#include "crawl/SettleOutput.h"

class QWidget;

namespace kavrin {

class Dialogs;

// What the window knows of a run that has ended.
struct EndedRun {
    std::optional<RunOutcome> outcome;     // none: the run ended before its worker reported
    std::optional<SettledOutput> settled;  // what became of the file; none before the report
    bool cancelled = false;                // the user confirmed a cancel
    QString outputPath;                    // FOutputPath
    std::string siteRoot;                  // the address the run used
    std::chrono::seconds elapsed{};        // from the start to the end of the run
};

// The messages at the end of a run (the beep, the flash and the offer to open the file
// included); what becomes of the window is the window's business.
class EndOfRunReport {
public:
    EndOfRunReport(Dialogs& dialogs, QWidget& window) : dialogs_(dialogs), window_(window) {}

    // Each failure of the run in its message. False when one of them stands for the result
    // itself (the file was not made or could not be written, the crawl stopped on an unexpected
    // failure, or the rows could not take the chosen file's place): then nothing else is
    // reported.
    bool ReportFailures(const EndedRun& run);
    // The rows written, the file and the time taken (and what the run record adds: below),
    // then M6 after a beep and the window's flash; Yes opens the file, or shows M7 when it is
    // gone, or says that no program opens it.
    void ReportCompleted(const EndedRun& run);
    // M8 for a run that got everything and found nothing; a run that did not get everything
    // says that nothing could be fetched, and that the earlier file was kept.
    void ReportNothingFound(const EndedRun& run);
    // How many complete rows were kept and where, or that the earlier file was kept, and what
    // the run record adds.
    void ReportCancelled(const EndedRun& run);

private:
    void ReportFetchFailures(const RunOutcome& outcome, const std::string& siteRoot);
    void ReportIncompleteAreas(const std::vector<IncompleteArea>& areas);
    // "以前のファイルはそのまま残してあります：…" when the earlier file was kept; else empty.
    QString EarlierFileText(const EndedRun& run) const;
    // What became of the rows of a run that was ended before its end.
    QString KeptRowsText(const EndedRun& run) const;
    // That starting the same selection to the same file continues the run: for a run that
    // ended before its end or left pages unread, when its record holds it; else empty.
    QString ContinueText(const EndedRun& run) const;
    // What the record adds to the end of a run, a line each: where a continued run's rows came
    // from, what changed since the last run, how to continue, and why no record was kept.
    QString RecordLines(const EndedRun& run) const;
    void Tell(const QString& text);

    Dialogs& dialogs_;
    QWidget& window_;
};

}  // namespace kavrin
