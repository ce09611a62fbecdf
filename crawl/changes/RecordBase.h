#pragma once

#include <vector>

#include "crawl/changes/ComparisonBase.h"
#include "crawl/record/RecordedRun.h"

namespace kavrin {

// An earlier run's record as the base of a comparison: its rows shown as the output they are
// compared for shows them.
class RecordBase final : public ComparisonBase {
public:
    RecordBase(RecordedRun run, ValueForm form);

    const RecordedRun& Run() const { return run_; }

    ValueForm Form() const override { return form_; }
    std::string KeyOf(std::string_view code, RowKind) const override { return std::string(code); }
    std::optional<VenueValues> ValuesOf(const Venue& venue) const override;
    std::string LineOf(const Venue& venue) const override;
    bool ListedAllOf(int area) const override;
    bool Ticked(int area) const override;

private:
    RecordedRun run_;
    ValueForm form_;
    std::vector<RecordedRow> rows_;
};

}  // namespace kavrin
