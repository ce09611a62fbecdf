#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "crawl/changes/Change.h"
#include "crawl/changes/ComparisonBase.h"
#include "crawl/record/RecordLines.h"

namespace kavrin {

// Compares the venues of a new run, one at a time in crawl order, with an earlier run, by
// venue code; then names the earlier run's venues the new one did not list.
//
// A venue whose page could not be read this time is unconfirmed, never changed; one whose page
// could not be read before is not compared field by field. A venue missing from a prefecture
// whose list the new run could not read in full is unconfirmed, never gone; one missing from
// the earlier run where that run could not have listed it (it did not tick the prefecture, or
// could not read its list in full) is not new.
class ChangeFinder {
public:
    // newAreas: the prefectures the new run ticked; form: how its output shows values.
    ChangeFinder(const ComparisonBase& base, std::vector<int> newAreas, ValueForm form);

    // One venue of the new run, as its row is written. The changes it makes; valid until the
    // next call. recordLine: the row's line in the new run's record, when it has one: a row
    // recorded alike in the earlier run's record is the same row, and is not read again.
    std::span<const Change> AddVenue(const VenueRow& row, std::string_view recordLine = {});
    // The earlier run's venues not met since: gone where listedAllOf(area) says the new run
    // read the prefecture's list in full, else unconfirmed.
    void Finish(const std::function<bool(int area)>& listedAllOf);

    const std::vector<Change>& Changes() const { return changes_; }

private:
    // First meeting of the key: false for a venue listed twice.
    bool Meet(const std::string& key) { return met_.insert(key).second; }
    std::span<const Change> Compare(const VenueRow& row, const ComparisonBase::Venue* earlier);
    void AddWhole(ChangeKind kind, const VenueValues& values, ValueForm from);

    const ComparisonBase& base_;
    std::vector<int> newAreas_;
    ValueForm form_;
    std::unordered_set<std::string> met_;
    std::vector<Change> changes_;
};

}  // namespace kavrin
