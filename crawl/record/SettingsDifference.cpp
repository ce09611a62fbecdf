/*
 * Compares two runs' settings field by field and returns the first that differs, rendered as text
 * a person reads; list fields are shown as names looked up by index in the catalog's tables.
 */
#include "crawl/record/SettingsDifference.h"

#include <array>
#include <string_view>
#include <vector>

#include "crawl/Catalog.h"

namespace kavrin {

namespace {

// Each index is used directly as a position in names, so it must be below N; an empty list gives
// an empty string, and indexes {2,0} give names[2],names[0].
template <std::size_t N>
std::string Names(const std::vector<int>& indexes, const std::array<std::string_view, N>& names) {
    std::string joined;
    for (const int index : indexes) {
        if (!joined.empty()) joined += ',';
        joined += names[static_cast<std::size_t>(index)];
    }
    return joined;
}

using What = SettingsDifference::What;

}  // namespace

std::optional<SettingsDifference> FindScopeDifference(const RecordedSettings& earlier,
                                                      const RecordedSettings& now) {
    if (earlier.siteRoot != now.siteRoot)
        return SettingsDifference{What::SiteRoot, earlier.siteRoot, now.siteRoot};
    // Vectors compare element by element, so the same categories in another order count as a
    // difference.
    if (earlier.categories != now.categories)
        return SettingsDifference{What::Categories, Names(earlier.categories, kCategoryNames),
                                  Names(now.categories, kCategoryNames)};
    return std::nullopt;
}

std::optional<SettingsDifference> FindSettingsDifference(const RecordedSettings& recorded,
                                                         const RecordedSettings& wanted) {
    if (recorded.areas != wanted.areas)
        return SettingsDifference{What::Areas, Names(recorded.areas, kPrefectureNames),
                                  Names(wanted.areas, kPrefectureNames)};
    if (auto scope = FindScopeDifference(recorded, wanted)) return scope;
    if (recorded.programVersion != wanted.programVersion)
        return SettingsDifference{What::ProgramVersion, recorded.programVersion,
                                  wanted.programVersion};
    return std::nullopt;
}

}  // namespace kavrin
