#include "cli/RunSetup.h"

#include <algorithm>

#include "cli/Messages.h"
#include "cli/Translate.h"
#include "common/settings/Selection.h"
#include "common/settings/SiteRoot.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

namespace {

template <std::size_t N>
std::array<bool, N> SelectionOrRemembered(const std::optional<std::array<bool, N>>& given,
                                          const IniFile& settingsFile, std::string_view key) {
    if (given) return *given;
    return DecodeSelectionArray<N>(settingsFile.ReadString(kConfigSection, key, ""));
}

UsageError BadSiteRootSetting(const IniFile& settingsFile) {
    return {Fill(_("SiteRoot \"{1}\" in {2} is not a site address ({3})"),
                 {ReadSiteRoot(settingsFile), settingsFile.Path().string(), SiteRootForm()})};
}

bool AnyTicked(const auto& ticked) {
    return std::ranges::any_of(ticked, std::identity{});
}

}  // namespace

std::variant<CrawlSettings, UsageError> ResolveRun(const CliOptions& options,
                                                   const IniFile& settingsFile) {
    CrawlSettings settings;
    settings.areaTicked = SelectionOrRemembered(options.areas, settingsFile, kAreaKey);
    if (!AnyTicked(settings.areaTicked)) return UsageError{std::string(kNoAreaTickedText)};
    settings.categoryTicked = SelectionOrRemembered(options.categories, settingsFile, kCategoryKey);
    if (!AnyTicked(settings.categoryTicked)) return UsageError{std::string(kNoCategoryTickedText)};

    if (options.siteRoot) {
        settings.siteRoot = *options.siteRoot;
    } else {
        auto siteRoot = ReadCheckedSiteRoot(settingsFile);
        if (!siteRoot.error.empty()) return BadSiteRootSetting(settingsFile);
        settings.siteRoot = std::move(siteRoot.value);
    }

    settings.outputPath = WithCsvExtension(options.outputPath);
    settings.pause = options.pause;
    settings.encoding = options.encoding;
    return settings;
}

}  // namespace kavrin
