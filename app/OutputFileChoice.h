#pragma once

#include <QString>
#include <filesystem>

namespace kavrin {

class Dialogs;

// Where a run's CSV file goes: the save dialog (in the folder of the last file saved, else the
// documents folder, else home), the ".csv" rule, and the way cleared for the file. The chosen
// folder is remembered in the settings file for the next time.
class OutputFileChoice {
public:
    OutputFileChoice(Dialogs& dialogs, std::filesystem::path settingsPath);

    // The file the run is to write, with any file of that name removed; empty when the user
    // cancelled, declined to replace a file, or the file cannot be removed (told with M3).
    QString Choose();

private:
    QString DialogFolder() const;
    // Removes an existing file under the chosen name, asking first when the name was extended:
    // the dialog asked about the name as typed, and a file under the extended name is another.
    bool Clear(const QString& path, bool extended);
    void RememberFolder(const QString& path);

    Dialogs& dialogs_;
    std::filesystem::path settingsPath_;
};

}  // namespace kavrin
