#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/OutputFileChoice.h"
#include "crawl/Catalog.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PartFile.h"
#include "crawl/RunRequest.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

class Dialogs;
struct SettingProblem;

// A run the window may start: its settings, the file it is to replace, the part file it
// writes meanwhile, and the record of the earlier run it continues.
struct PreparedRun {
    CrawlSettings settings;  // outputPath: the part file
    QString outputPath;      // FOutputPath
    std::optional<PartFile> part;
    std::unique_ptr<RunRecorder> continued;  // none: a fresh run
};

// Everything between a click on start and the worker: the checks of the run's settings (through
// ResolveRunSettings), the address dialog where the site's address is missing or cannot be
// used, the save dialog, the question whether to continue the chosen file's unfinished run, and
// the part file beside the chosen file.
class RunPreparation {
public:
    // windowRequest: what the window gives every run (its options); the lists come with each
    // start.
    RunPreparation(Dialogs& dialogs, std::filesystem::path settingsPath, RunRequest windowRequest);

    // The run, or nothing when the start is refused (the user has been told why) or cancelled.
    // Nothing ticked: M1, then M2. A settings file or value that cannot be used: its message. A
    // site address that is missing, or one that cannot be used (told first, with the reason):
    // the address dialog, whose answer is saved and used from then on. A part file that cannot
    // be made: its message (M3 when another run holds it). The resume question answered Cancel:
    // nothing, and nothing has changed. A run to continue whose record cannot be taken on after
    // all: its message.
    std::optional<PreparedRun> Prepare(const AreaSelection& areas,
                                       const CategorySelection& categories);

private:
    std::optional<CrawlSettings> CheckedSettings();
    bool FixSiteRoot(const SettingProblem& problem);
    std::unique_ptr<RunRecorder> ContinuedRecord(const CrawlSettings& settings);
    void Tell(const QString& text);

    Dialogs& dialogs_;
    std::filesystem::path settingsPath_;
    RunRequest request_;
    OutputFileChoice outputFile_;
};

}  // namespace kavrin
