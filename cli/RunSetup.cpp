/*
 * Builds a run's settings from the command line, falling back to the settings file for each choice
 * the command line leaves out, and stops at the first problem with a UsageError. Selections, site
 * root and retries are each taken from the options when given, and otherwise read and checked from
 * the [Config] section. Output path, pause, encoding and compare come from the options alone.
 */
#include "cli/RunSetup.h"

#include <algorithm>

#include "cli/Messages.h"
#include "cli/RunReport.h"
#include "cli/Translate.h"
#include "common/settings/RetrySetting.h"
#include "common/settings/Selection.h"
#include "common/settings/SiteRoot.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

namespace {

// A selection given on the command line wins outright. Otherwise the string stored under key is
// decoded, and an absent key is read as empty.
template <std::size_t N>
std::array<bool, N> SelectionOrRemembered(const std::optional<std::array<bool, N>>& given,
                                          const IniFile& settingsFile, std::string_view key) {
    if (given) return *given;
    return DecodeSelectionArray<N>(settingsFile.ReadString(kConfigSection, key, ""));
}

// The message re-reads the raw SiteRoot value and shows the expected form from SiteRootForm beside
// it.
UsageError BadSiteRootSetting(const IniFile& settingsFile) {
    return {Fill(_("SiteRoot \"{1}\" in {2} is not a site address ({3})"),
                 {ReadSiteRoot(settingsFile), settingsFile.Path().string(), SiteRootForm()})};
}

UsageError BadRetriesSetting(const IniFile& settingsFile) {
    return {Fill(_("Retries \"{1}\" in {2} is not a number from 0 to {3}"),
                 {settingsFile.ReadString(kConfigSection, kRetriesKey, ""),
                  settingsFile.Path().string(), std::to_string(kMaxRetries)})};
}

// std::identity yields each element as it is, so this is true once any tick is set and false for
// an all-false array.
bool AnyTicked(const auto& ticked) {
    return std::ranges::any_of(ticked, std::identity{});
}

}  // namespace

std::variant<CrawlSettings, UsageError> ResolveRun(const CliOptions& options,
                                                   const IniFile& settingsFile) {
    CrawlSettings settings;
    settings.areaTicked = SelectionOrRemembered(options.areas, settingsFile, kAreaKey);
    // Areas are checked before categories, so when both lists are empty only the area message is
    // reported.
    if (!AnyTicked(settings.areaTicked)) return UsageError{std::string(kNoAreaTickedText)};
    settings.categoryTicked = SelectionOrRemembered(options.categories, settingsFile, kCategoryKey);
    if (!AnyTicked(settings.categoryTicked)) return UsageError{std::string(kNoCategoryTickedText)};

    // A site root from the command line is not checked here; it is only compared against the
    // placeholder below.
    if (options.siteRoot) {
        settings.siteRoot = *options.siteRoot;
    } else {
        auto siteRoot = ReadCheckedSiteRoot(settingsFile);
        if (!siteRoot.error.empty()) return BadSiteRootSetting(settingsFile);
        settings.siteRoot = std::move(siteRoot.value);
    }
    // A fresh copy must not send a single request before it is told its site.
    if (IsPlaceholderSiteRoot(settings.siteRoot)) {
        // The placeholder check covers both sources, the command line and the settings file.
        return UsageError{NoSiteRootText(settingsFile.Path().string())};
    }

    if (options.retries) {
        settings.retries = *options.retries;
    } else {
        auto retries = ReadCheckedRetries(settingsFile);
        if (!retries.error.empty()) return BadRetriesSetting(settingsFile);
        settings.retries = retries.value;
    }

    // Only the output path is adjusted, by WithCsvExtension; the remaining options pass through
    // unchanged.
    settings.outputPath = WithCsvExtension(options.outputPath);
    settings.pause = options.pause;
    settings.encoding = options.encoding;
    settings.compare = options.compare;
    return settings;
}

}  // namespace kavrin
