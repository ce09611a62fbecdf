/*
 * Words setting problems, site-address faults and the address dialog's refusals for the window.
 * SettingProblemText dispatches on which setting is at fault. The settings-file and site-address
 * cases need the file name and further branching, so they go to helpers. Bytes the user wrote pass
 * through ReadableQString before they are shown.
 */
#include "app/SettingProblemText.h"

#include <QFile>
#include <cerrno>

#include "app/WindowTexts.h"
#include "common/settings/RetrySetting.h"
#include "common/text/ReadableText.h"

namespace kavrin {

namespace {

QString SettingsFileText(const SettingProblem& problem, const QString& file) {
    switch (problem.fileFault) {
        case SettingsFileFault::Folder:
            return Text(texts::kSettingsFolderText).arg(file);
        case SettingsFileFault::NotRegularFile:
            return Text(texts::kSettingsNotRegularText).arg(file);
        case SettingsFileFault::ForeignLink:
            return Text(texts::kSettingsForeignLinkText).arg(file);
        case SettingsFileFault::TooLarge:
            return Text(texts::kSettingsTooLargeText)
                .arg(file, QString::number(kMaxSettingsFileBytes / (1024 * 1024)));
        case SettingsFileFault::None:
        case SettingsFileFault::ReadFailed:
            break;
    }
    // None and ReadFailed end up here; a permission error gets its own text, and any other errno
    // gets the generic unreadable text.
    if (problem.error == EACCES) return Text(texts::kSettingsNoPermissionText).arg(file);
    return Text(texts::kSettingsUnreadableText).arg(file);
}

QString SiteRootText(const SettingProblem& problem, const QString& file) {
    const QString value = ReadableQString(problem.value);
    const QString why =
        problem.kind == ProblemKind::NotSet
            ? Text(value.trimmed().isEmpty() ? texts::kSiteRootEmpty : texts::kPlaceholderSiteRoot)
            : SiteRootFaultText(problem.siteRootFault);
    // Only a value from the settings file names that file; a value from any other origin uses the
    // option text, which has no file.
    if (problem.origin == SettingOrigin::SettingsFile) {
        return Text(texts::kBadSiteRootSettingText).arg(file, value, why);
    }
    return Text(texts::kBadSiteRootOptionText).arg(value, why);
}

}  // namespace

QString ReadableQString(std::string_view bytes) {
    return QString::fromStdString(ReadableText(bytes));
}

QString SiteRootFaultText(SiteRootFault fault) {
    switch (fault) {
        case SiteRootFault::None:
            return {};
        case SiteRootFault::Empty:
            return Text(texts::kSiteRootEmpty);
        case SiteRootFault::NoScheme:
            return Text(texts::kSiteRootNoScheme);
        case SiteRootFault::UserInfo:
            return Text(texts::kSiteRootUserInfo);
        case SiteRootFault::Path:
            return Text(texts::kSiteRootPath);
        case SiteRootFault::QueryOrFragment:
            return Text(texts::kSiteRootQuery);
        case SiteRootFault::BadPort:
            return Text(texts::kSiteRootPort);
        case SiteRootFault::BadHost:
            break;
    }
    return Text(texts::kSiteRootHost);
}

QString SiteRootRefusal(const QString& text) {
    const auto checked = CheckSiteRoot(text.toStdString());
    // Valid syntax is not enough: a placeholder address is refused too, and only after both checks
    // pass does the empty string signal acceptance.
    if (!checked.Valid()) return SiteRootFaultText(checked.fault);
    if (IsPlaceholderSiteRoot(checked.address)) return Text(texts::kPlaceholderSiteRoot);
    return {};
}

QString SettingProblemText(const SettingProblem& problem) {
    // The settings path's bytes are decoded with Qt's file-name encoding so the path can be shown
    // in the messages.
    const QString file = QFile::decodeName(problem.settingsFile.c_str());
    switch (problem.setting) {
        case Setting::Area:
            return Text(texts::kNoAreaText);
        case Setting::Category:
            return Text(texts::kNoCategoryText);
        case Setting::SettingsFile:
            return SettingsFileText(problem, file);
        case Setting::SiteRoot:
            return SiteRootText(problem, file);
        case Setting::Retries:
            break;
    }
    // Retries and any unlisted setting end here, with the file, the value as written and the
    // highest allowed retry count.
    return Text(texts::kBadRetriesText)
        .arg(file, ReadableQString(problem.value), QString::number(kMaxRetries));
}

}  // namespace kavrin
