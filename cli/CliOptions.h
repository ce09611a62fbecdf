#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/NameList.h"
#include "cli/UsageError.h"
#include "crawl/Catalog.h"
#include "crawl/CrawlSettings.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

// What the command line asked for. A selection or site root left out is taken from the
// settings file later (crawl/ResolveRunSettings.h).
struct CliOptions {
    std::optional<AreaSelection> areas;
    std::optional<CategorySelection> categories;
    std::optional<std::string> outputPath;  // before the extension rule; none: the default name
    std::optional<OutputFormat> format;     // none: as the output's name says
    std::optional<std::string> siteRoot;
    std::chrono::milliseconds pause = kDefaultPause;
    std::optional<int> retries;  // none: Retries in the settings file, else kDefaultRetries
    CsvEncoding encoding = CsvEncoding::ShiftJis;
    bool resume = false;        // continue the unfinished or incomplete run of the output
    ComparisonRequest compare;  // what the run is compared with at its end
    bool quiet = false;
    bool showHelp = false;
    bool showVersion = false;
};

// args are the arguments after the program name, UTF-8, parsed with the option table
// (OptionTable.h). Options take their value as the next argument or after "=" ("--area 13" or
// "--area=13"); a later option replaces an earlier one.
std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string_view>& args);

// What a site address must look like, for messages (SiteRoot.h's form, translated).
std::string SiteRootForm();

}  // namespace kavrin
