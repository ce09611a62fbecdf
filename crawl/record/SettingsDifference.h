#pragma once

#include <optional>
#include <string>

#include "crawl/record/RecordLines.h"

namespace kavrin {

// What makes a recorded run another run than the one asked for: it can only be continued
// with the same site, selection and program (a newer program may read pages otherwise, and a
// CSV must never mix two readings).
struct SettingsDifference {
    enum class What { SiteRoot, Areas, Categories, ProgramVersion };
    What what = What::SiteRoot;
    std::string recorded;  // the recorded value and the one asked for, as a person reads them:
    std::string wanted;    // the address, the version, or names joined by ","
};

// The first difference between a record's settings and the ones asked for; none when the
// run can be continued.
std::optional<SettingsDifference> FindSettingsDifference(const RecordedSettings& recorded,
                                                         const RecordedSettings& wanted);

// The first difference that makes two runs' venues unlike to compare: another site, or other
// categories (a venue missing then may just not match them). Runs of other prefectures are
// compared over the prefectures both ticked.
std::optional<SettingsDifference> FindScopeDifference(const RecordedSettings& earlier,
                                                      const RecordedSettings& now);

}  // namespace kavrin
