#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "crawl/CrawlHost.h"

class QWidget;

namespace kavrin {

class Dialogs;

// What the window knows of a run that has ended.
struct EndedRun {
    std::optional<RunOutcome> outcome;  // none: the run ended before its worker reported
    bool cancelled = false;             // the user confirmed a cancel
    QString outputPath;                 // FOutputPath
    std::string siteRoot;               // the address the run used
};

// The messages at the end of a run (the beep, the flash and the offer to open the file
// included); what becomes of the window is the window's business.
class EndOfRunReport {
public:
    EndOfRunReport(Dialogs& dialogs, QWidget& window) : dialogs_(dialogs), window_(window) {}

    // Each failure of the run in its message. False when one of them stands for the result
    // itself (the file was not made, or the crawl stopped on an unexpected failure): then
    // neither completion nor "nothing found" is reported.
    bool ReportFailures(const EndedRun& run);
    // M6 after a beep and the window's flash; Yes opens the file, or shows M7 when it is gone.
    void ReportCompleted(const EndedRun& run);
    void ReportNothingFound();  // M8

private:
    void ReportIncompleteAreas(const std::vector<IncompleteArea>& areas);
    void Tell(const QString& text);

    Dialogs& dialogs_;
    QWidget& window_;
};

}  // namespace kavrin
