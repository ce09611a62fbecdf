#pragma once

#include <QString>
#include <filesystem>

#include "crawl/OutputFormat.h"

namespace kavrin {

class Dialogs;

// Where a run's output goes: the save dialog (in the folder of the last file saved, else the
// documents folder, else home), with its two file types, a CSV file or a workbook, and the
// extension rule: a name ending in ".csv" or ".xlsx" is taken as it is, any other gets the
// chosen type's extension. The chosen folder and file type are remembered in the settings file
// for the next time. An existing file is left as it is: the run replaces it only when it has
// rows to put in its place.
class OutputFileChoice {
public:
    OutputFileChoice(Dialogs& dialogs, std::filesystem::path settingsPath);

    // The file the run is to write; empty when the user cancelled or declined to replace a file.
    QString Choose();

private:
    QString DialogFolder() const;
    // The file type chosen last time, CSV when none was.
    OutputFormat LastFileType() const;
    // Whether an existing file under the chosen name may be replaced. The dialog asked about
    // the name as typed; a file under the extended name is another, so that one is asked here.
    bool MayReplace(const QString& path, bool extended);
    void Remember(const QString& path, OutputFormat fileType);

    Dialogs& dialogs_;
    std::filesystem::path settingsPath_;
};

}  // namespace kavrin
