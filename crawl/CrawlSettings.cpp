/*
 * Derives from CrawlSettings what a run's record keeps: the output the rows are finally for, and
 * the site root, ticked areas, ticked categories and output identity that a continued run must
 * share.
 */
#include "crawl/CrawlSettings.h"

#include "crawl/CrawlRun.h"
#include "crawl/record/RecordFolder.h"

namespace kavrin {

namespace {

// Turns a tick array into the ascending indexes that are set: ticks {false, true, true} give {1,
// 2}.
template <std::size_t N>
std::vector<int> Ticked(const std::array<bool, N>& selection) {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < N; ++i)
        if (selection[i]) indexes.push_back(static_cast<int>(i));
    return indexes;
}

}  // namespace

const std::string& FinalOutputPath(const CrawlSettings& settings) {
    return settings.finalOutputPath.empty() ? settings.outputPath : settings.finalOutputPath;
}

RecordedSettings RecordedSettingsOf(const CrawlSettings& settings) {
    RecordedSettings recorded;
    // A run is continued only by the program that began it: another may read pages otherwise.
    recorded.programVersion = KAVRIN_VERSION;
    recorded.siteRoot = NormalizeSiteRoot(settings.siteRoot);
    recorded.areas = Ticked(settings.areaTicked);
    recorded.categories = Ticked(settings.categoryTicked);
    recorded.outputPath = OutputIdentity(FinalOutputPath(settings));
    return recorded;
}

}  // namespace kavrin
