#include "app/OutputFileChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/Dialogs.h"
#include "app/WindowTexts.h"
#include "common/settings/IniFile.h"
#include "common/settings/LastFolder.h"
#include "common/settings/SettingsLocation.h"
#include "common/settings/SiteRoot.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

namespace {

// Key in section Config: the file type last chosen in the save dialog, as its word ("csv",
// "xlsx").
constexpr std::string_view kLastFileTypeKey = "FileType";

// The dialog's file types, parted by ";;", in the order of OutputFormat.
QString FileTypes() {
    return Text(texts::kSaveFilterCsv) + QStringLiteral(";;") + Text(texts::kSaveFilterWorkbook);
}

QString FileTypeOf(OutputFormat format) {
    return Text(format == OutputFormat::Workbook ? texts::kSaveFilterWorkbook
                                                 : texts::kSaveFilterCsv);
}

OutputFormat FormatOfFileType(const QString& fileType) {
    return fileType == Text(texts::kSaveFilterWorkbook) ? OutputFormat::Workbook
                                                        : OutputFormat::Csv;
}

}  // namespace

OutputFileChoice::OutputFileChoice(Dialogs& dialogs, std::filesystem::path settingsPath)
    : dialogs_(dialogs), settingsPath_(std::move(settingsPath)) {}

QString OutputFileChoice::Choose() {
    const OutputFormat lastType = LastFileType();
    const QString defaultName = QString::fromStdString(DefaultOutputName(lastType));
    QString fileType = FileTypeOf(lastType);
    const QString chosen = dialogs_.SaveFileName(
        Text(texts::kSaveTitle), FileTypes(), QDir(DialogFolder()).filePath(defaultName), fileType);
    if (chosen.isEmpty()) return {};
    const OutputFormat chosenType = FormatOfFileType(fileType);
    const std::string name = chosen.toStdString();
    // A name that says its format keeps it; any other gets the chosen type's extension.
    const OutputFormat format = FormatNamedBy(name).value_or(chosenType);
    const QString path = QString::fromStdString(WithExtension(name, format));
    if (!MayReplace(path, path != chosen)) return {};
    Remember(path, chosenType);
    return path;
}

OutputFormat OutputFileChoice::LastFileType() const {
    const std::string word =
        IniFile(settingsPath_).ReadString(kConfigSection, kLastFileTypeKey, "");
    return word == kFormatWords[static_cast<std::size_t>(OutputFormat::Workbook)]
               ? OutputFormat::Workbook
               : OutputFormat::Csv;
}

// Never the working directory, which is wherever the program happened to be started.
QString OutputFileChoice::DialogFolder() const {
    const QString last = QString::fromStdString(ReadLastFolder(IniFile(settingsPath_)));
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt's dialog would fall back to the working directory for a missing folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

bool OutputFileChoice::MayReplace(const QString& path, bool extended) {
    const QFileInfo existing(path);
    if (!extended || (!existing.exists() && !existing.isSymLink())) return true;
    return dialogs_.MessageBox(Text(texts::kOverwriteText).arg(path),
                               Text(texts::kOverwriteCaption), MessageStyle::QuestionDefaultNo);
}

void OutputFileChoice::Remember(const QString& path, OutputFormat fileType) {
    if (!EnsureSettingsFolder(settingsPath_)) return;
    IniFile settings(settingsPath_);
    WriteLastFolder(settings, QFileInfo(path).absolutePath().toStdString());
    settings.WriteString(kConfigSection, kLastFileTypeKey,
                         kFormatWords[static_cast<std::size_t>(fileType)]);
}

}  // namespace kavrin
