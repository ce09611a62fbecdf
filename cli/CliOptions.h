#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "crawl/Catalog.h"
#include "crawl/CrawlSettings.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

// What the command line asked for. A selection or site root left out is taken from the
// settings file later (crawl/ResolveRunSettings.h).
struct CliOptions {
    std::optional<AreaSelection> areas;
    std::optional<CategorySelection> categories;
    std::string outputPath{kDefaultOutputName};  // before the ".csv" rule
    std::optional<std::string> siteRoot;
    std::chrono::milliseconds pause = kDefaultPause;
    std::optional<int> retries;  // none: Retries in the settings file, else kDefaultRetries
    CsvEncoding encoding = CsvEncoding::ShiftJis;
    bool quiet = false;
    bool showHelp = false;
    bool showVersion = false;
};

// A command line that cannot be run; message names the bad argument or item.
struct UsageError {
    std::string message;
};

// args are the arguments after the program name, UTF-8. Options take their value as the next
// argument or after "=" ("--area 13" or "--area=13"); a later option replaces an earlier one.
std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string_view>& args);

// A comma-separated list of prefectures: codes 1-47 (leading zeros allowed), names as the
// window lists them, or "all". Blanks around items are ignored; an empty list ticks nothing.
std::variant<AreaSelection, UsageError> ParseAreaList(std::string_view list);
// The same for categories: positions 1-16 in the window's list, names, or "all".
std::variant<CategorySelection, UsageError> ParseCategoryList(std::string_view list);

// The --help text, in the message language.
std::string_view UsageText();

// What a site address must look like, for messages (SiteRoot.h's form, translated).
std::string SiteRootForm();

}  // namespace kavrin
