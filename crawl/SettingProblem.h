#pragma once

#include <filesystem>
#include <string>

#include "common/settings/SettingsFileRead.h"
#include "common/settings/SiteRoot.h"

namespace kavrin {

// The setting a problem is about.
enum class Setting { SettingsFile, Area, Category, SiteRoot, Retries };

// Where a value came from.
enum class SettingOrigin {
    SettingsFile,
    CommandLine,
    Window,  // the window's lists, or an option the window was started with
};

// What is wrong with a setting.
enum class ProblemKind {
    NothingTicked,   // Area, Category: not one item ticked
    NotSet,          // SiteRoot: none given, or the built-in placeholder
    NotSiteAddress,  // SiteRoot: siteRootFault says why
    OutOfRange,      // Retries: not a number from 0 to kMaxRetries
    FileRefused,     // SettingsFile: fileFault (and error) say why
};

// One reason a run cannot start, as a fact with no sentence in it: each front end words it in
// its user's language.
struct SettingProblem {
    Setting setting = Setting::SettingsFile;
    ProblemKind kind = ProblemKind::FileRefused;
    SettingOrigin origin = SettingOrigin::SettingsFile;
    // The value as the user wrote it: raw bytes (the settings file is Shift_JIS or UTF-8).
    std::string value;
    // The settings file in use, whatever the origin: the place to mend a remembered value.
    std::filesystem::path settingsFile;
    SiteRootFault siteRootFault = SiteRootFault::None;
    SettingsFileFault fileFault = SettingsFileFault::None;
    int error = 0;  // errno of a failed read
};

}  // namespace kavrin
