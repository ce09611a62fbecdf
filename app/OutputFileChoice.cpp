/*
 * Picks the CSV file a run writes. Choose opens the save dialog in DialogFolder's folder with the
 * default name, applies the ".csv" rule, and asks about replacing a file only when that rule
 * changed the name. It then stores the chosen folder for the next dialog. Settings are read and
 * written through the file at settingsPath_.
 */
#include "app/OutputFileChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/Dialogs.h"
#include "app/WindowTexts.h"
#include "common/settings/IniFile.h"
#include "common/settings/LastFolder.h"
#include "common/settings/SettingsLocation.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

OutputFileChoice::OutputFileChoice(Dialogs& dialogs, std::filesystem::path settingsPath)
    : dialogs_(dialogs), settingsPath_(std::move(settingsPath)) {}

QString OutputFileChoice::Choose() {
    const QString defaultName = QString::fromUtf8(
        kDefaultOutputName.data(), static_cast<qsizetype>(kDefaultOutputName.size()));
    const QString chosen = dialogs_.SaveFileName(Text(texts::kSaveTitle), Text(texts::kSaveFilter),
                                                 QDir(DialogFolder()).filePath(defaultName));
    if (chosen.isEmpty()) return {};
    // Comparing the extended name with the dialog's answer tells MayReplace whether the dialog's
    // own question already covered this file.
    const QString path = QString::fromStdString(WithCsvExtension(chosen.toStdString()));
    if (!MayReplace(path, path != chosen)) return {};
    RememberFolder(path);
    return path;
}

// Never the working directory, which is wherever the program happened to be started.
QString OutputFileChoice::DialogFolder() const {
    const QString last = QString::fromStdString(ReadLastFolder(IniFile(settingsPath_)));
    // A remembered folder that was removed or is no longer a folder is skipped.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt's dialog would fall back to the working directory for a missing folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

bool OutputFileChoice::MayReplace(const QString& path, bool extended) {
    const QFileInfo existing(path);
    // A dangling symbolic link does not exist for QFileInfo, yet it still holds the name, so it is
    // asked about too.
    if (!extended || (!existing.exists() && !existing.isSymLink())) return true;
    return dialogs_.MessageBox(Text(texts::kOverwriteText).arg(path),
                               Text(texts::kOverwriteCaption), MessageStyle::QuestionDefaultNo);
}

void OutputFileChoice::RememberFolder(const QString& path) {
    // If the settings folder cannot be made, the folder is not remembered; the chosen path is
    // still returned.
    if (!EnsureSettingsFolder(settingsPath_)) return;
    IniFile settings(settingsPath_);
    WriteLastFolder(settings, QFileInfo(path).absolutePath().toStdString());
}

}  // namespace kavrin
