#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "common/fetch/FetchLimits.h"
#include "crawl/Catalog.h"
#include "crawl/CrawlSettings.h"
#include "crawl/CsvEncoding.h"
#include "crawl/SettingProblem.h"

namespace kavrin {

// What a front end asks of a run, before the settings file completes it (ResolveRunSettings).
// A value left out is taken from the settings file, else its default. A new input of a run
// goes here, with its rule in ResolveRunSettings and its field in CrawlSettings.
struct RunRequest {
    // Where the values given here come from, for the problems found with them.
    SettingOrigin origin = SettingOrigin::CommandLine;
    std::optional<AreaSelection> areas;           // none: Area in the settings file
    std::optional<CategorySelection> categories;  // none: Category in the settings file
    std::optional<std::string> siteRoot;          // none: SiteRoot in the settings file
    std::optional<int> retries;                   // none: Retries there, else kDefaultRetries
    std::string outputPath;  // as given, before the ".csv" rule; empty: chosen later
    std::chrono::milliseconds pause = kDefaultPause;
    CsvEncoding encoding = CsvEncoding::ShiftJis;
    FetchLimits fetchLimits;
    std::chrono::milliseconds retryUnit{1000};
};

}  // namespace kavrin
