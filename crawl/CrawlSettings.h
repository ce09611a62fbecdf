#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "common/fetch/FetchLimits.h"
#include "common/settings/RetrySetting.h"
#include "common/settings/SiteRoot.h"
#include "crawl/Catalog.h"
#include "crawl/CsvEncoding.h"
#include "crawl/OutputFormat.h"
#include "crawl/changes/RunComparison.h"
#include "crawl/record/RecordLines.h"

namespace kavrin {

inline constexpr std::chrono::milliseconds kDefaultPause{300};

// Everything a run needs from its host, fixed when the run starts.
struct CrawlSettings {
    AreaSelection areaTicked{};
    CategorySelection categoryTicked{};
    std::string outputPath;                   // FOutputPath, in the file system's own encoding
    OutputFormat format = OutputFormat::Csv;  // fixed with the name; outputPath may be a part file
    std::string siteRoot{kDefaultSiteRoot};
    std::chrono::milliseconds pause = kDefaultPause;  // after each venue and access page
    CsvEncoding encoding = CsvEncoding::ShiftJis;     // of a CSV file
    FetchLimits fetchLimits;
    // Further tries of a page whose fetch failed in a way that may pass (0 to kMaxRetries).
    int retries = kDefaultRetries;
    // What "a second" of the retry waits is: the back-off and Retry-After are counted in it.
    // Only tests make it shorter.
    std::chrono::milliseconds retryUnit{1000};

    // The run's record is kept under recordsHome (RecordsHome()); none when it is empty.
    std::filesystem::path recordsHome;
    // The output the rows are for, when outputPath is only where they are written first (its
    // part file); the record and the changes file belong to it. Empty: outputPath itself.
    std::string finalOutputPath;
    // What the run is compared with when it reaches its end with rows.
    ComparisonRequest compare;
};

// The output the run's rows are for (finalOutputPath, else outputPath).
const std::string& FinalOutputPath(const CrawlSettings& settings);

// The settings a run's record keeps, and a continued run must share.
RecordedSettings RecordedSettingsOf(const CrawlSettings& settings);

}  // namespace kavrin
