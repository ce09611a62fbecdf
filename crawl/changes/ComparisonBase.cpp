/*
 * Keeps venues in the order they are added, with a key index beside them; try_emplace leaves a
 * repeated key pointing at its first venue, which Find returns.
 */
#include "crawl/changes/ComparisonBase.h"

namespace kavrin {

const ComparisonBase::Venue* ComparisonBase::Find(std::string_view key) const {
    const auto found = byKey_.find(std::string(key));
    return found == byKey_.end() ? nullptr : &venues_[found->second];
}

void ComparisonBase::Add(Venue venue) {
    byKey_.try_emplace(venue.key, venues_.size());
    venues_.push_back(std::move(venue));
}

}  // namespace kavrin
