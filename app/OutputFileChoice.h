#pragma once

#include <QString>
#include <filesystem>

namespace kavrin {

class Dialogs;

// Where a run's CSV file goes: the save dialog (in the folder of the last file saved, else the
// documents folder, else home) and the ".csv" rule. The chosen folder is remembered in the
// settings file for the next time. An existing file is left as it is: the run replaces it only
// when it has rows to put in its place.
class OutputFileChoice {
public:
    OutputFileChoice(Dialogs& dialogs, std::filesystem::path settingsPath);

    // The file the run is to write; empty when the user cancelled or declined to replace a file.
    QString Choose();

private:
    QString DialogFolder() const;
    // Whether an existing file under the chosen name may be replaced. The dialog asked about
    // the name as typed; a file under the extended name is another, so that one is asked here.
    bool MayReplace(const QString& path, bool extended);
    void RememberFolder(const QString& path);

    Dialogs& dialogs_;
    std::filesystem::path settingsPath_;
};

}  // namespace kavrin
