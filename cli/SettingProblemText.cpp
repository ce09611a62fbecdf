/*
 * Renders one SettingProblem as a message. SettingProblemText makes the settings file's path
 * readable once and dispatches on the setting, and helpers word the settings-file, site-root and
 * retries problems. Values and paths pass through ReadableText so they appear as the user wrote
 * them. A value's origin decides whether the message names the settings file or the command-line
 * option.
 */
#include "cli/SettingProblemText.h"

#include "cli/Messages.h"
#include "cli/RunReport.h"
#include "cli/Translate.h"
#include "common/settings/RetrySetting.h"
#include "common/text/ReadableText.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

// None shares the empty wording with Empty, and BadHost, like any unnamed value, falls through to
// the host-name message.
std::string SiteRootFaultText(SiteRootFault fault) {
    switch (fault) {
        case SiteRootFault::None:
        case SiteRootFault::Empty:
            return _("it is empty");
        case SiteRootFault::NoScheme:
            return _("it does not start with http:// or https://");
        case SiteRootFault::UserInfo:
            return _("it has user info before the host (user@)");
        case SiteRootFault::Path:
            return _("it has a path after the host");
        case SiteRootFault::QueryOrFragment:
            return _("it has a query or fragment (? or #)");
        case SiteRootFault::BadPort:
            return _("its port is not a number from 1 to 65535");
        case SiteRootFault::BadHost:
            break;
    }
    return _("its host name cannot be read");
}

// Each fault gets its own sentence; None, ReadFailed and unnamed values fall through to a read
// error built from problem.error.
std::string SettingsFileText(const SettingProblem& problem, const std::string& file) {
    switch (problem.fileFault) {
        case SettingsFileFault::Folder:
            return Fill(_("the settings file {1} is a folder, not a file"), {file});
        case SettingsFileFault::NotRegularFile:
            return Fill(_("the settings file {1} is not a regular file (a FIFO, a device or a "
                          "socket); it was not read"),
                        {file});
        case SettingsFileFault::ForeignLink:
            return Fill(_("the settings file {1} is another user's symbolic link in a folder "
                          "everyone may write to; it was not followed"),
                        {file});
        case SettingsFileFault::TooLarge:
            // The limit is shown in whole MiB, by integer division of kMaxSettingsFileBytes.
            return Fill(_("the settings file {1} is larger than {2} MiB; it was not read and is "
                          "left as it is"),
                        {file, std::to_string(kMaxSettingsFileBytes / (1024 * 1024))});
        case SettingsFileFault::None:
        case SettingsFileFault::ReadFailed:
            break;
    }
    return Fill(_("cannot read the settings file {1}: {2}"),
                {file, SystemErrorText(problem.error)});
}

std::string SiteRootText(const SettingProblem& problem, const std::string& file) {
    // A site root that is not set at all gets the same text as a run with no site address, naming
    // the settings file.
    if (problem.kind == ProblemKind::NotSet) return NoSiteRootText(file);
    const std::string value = ReadableText(problem.value);
    const std::string why = SiteRootFaultText(problem.siteRootFault);
    // A value from the settings file names the file; one from --site-root names the option
    // instead.
    if (problem.origin == SettingOrigin::SettingsFile) {
        return Fill(_("SiteRoot \"{1}\" in {2} is not a site address: {3}"), {value, file, why});
    }
    return Fill(_("--site-root: \"{1}\" is not a site address: {2}"), {value, why});
}

std::string RetriesText(const SettingProblem& problem, const std::string& file) {
    const std::string value = ReadableText(problem.value);
    // The upper bound in both messages is kMaxRetries.
    const std::string most = std::to_string(kMaxRetries);
    if (problem.origin == SettingOrigin::SettingsFile) {
        return Fill(_("Retries \"{1}\" in {2} is not a number from 0 to {3}"), {value, file, most});
    }
    return Fill(_("--retries: \"{1}\" is not a number from 0 to {2}"), {value, most});
}

}  // namespace

std::string SettingProblemText(const SettingProblem& problem) {
    // The path is made readable once here and handed to whichever helper needs it.
    const std::string file = ReadableText(problem.settingsFile.string());
    switch (problem.setting) {
        // No area or no category ticked reuses the window's fixed texts, with no file or value in
        // them.
        case Setting::Area:
            return std::string(kNoAreaTickedText);
        case Setting::Category:
            return std::string(kNoCategoryTickedText);
        case Setting::SettingsFile:
            return SettingsFileText(problem, file);
        case Setting::SiteRoot:
            return SiteRootText(problem, file);
        // Retries and any unnamed setting fall through to the retries message.
        case Setting::Retries:
            break;
    }
    return RetriesText(problem, file);
}

}  // namespace kavrin
