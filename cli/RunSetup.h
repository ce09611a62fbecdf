#pragma once

#include <variant>

#include "cli/CliOptions.h"
#include "common/settings/IniFile.h"
#include "crawl/CrawlSettings.h"

namespace kavrin {

// Completes the command line with the settings file: a selection or site root the command
// line leaves out is taken from there. A UsageError carries the window's text when a list
// ends up with nothing ticked, or names a SiteRoot setting that is no web address.
std::variant<CrawlSettings, UsageError> ResolveRun(const CliOptions& options,
                                                   const IniFile& settingsFile);

}  // namespace kavrin
