#pragma once

#include <optional>
#include <vector>

#include "common/settings/IniFile.h"
#include "crawl/CrawlSettings.h"
#include "crawl/RunRequest.h"
#include "crawl/SettingProblem.h"

namespace kavrin {

// A run's settings, or every reason it cannot start.
struct ResolvedRun {
    CrawlSettings settings;                // complete when problems is empty
    std::vector<SettingProblem> problems;  // Area, Category, SettingsFile, SiteRoot, Retries

    bool Ready() const { return problems.empty(); }
};

// The one place where a run's settings are put together, for both front ends: the request's
// values, else the settings file's, else the defaults. Nothing ticked in either list, no site
// address (or the placeholder), a site address or Retries that cannot be used, and a settings
// file that was refused are problems. A value that would come from a refused settings file
// brings no problem of its own: the file's problem covers it.
ResolvedRun ResolveRunSettings(const RunRequest& request, const IniFile& settingsFile);

// The problem of a settings file that was refused (ReadSettingsFile); none when it was read or
// is not there.
std::optional<SettingProblem> SettingsFileProblem(const IniFile& settingsFile);

}  // namespace kavrin
