/*
 * Compares a new run's venues with the earlier run held by a ComparisonBase. AddVenue is called
 * per row in crawl order, meets each key once, and returns the changes that row added. Finish,
 * called after the last row, reports the earlier venues never met. Every stored text is in the new
 * run's form; earlier values pass through ShownIn first.
 */
#include "crawl/changes/ChangeFinder.h"

#include <algorithm>

namespace kavrin {

namespace {

bool Contains(const std::vector<int>& areas, int area) {
    return std::ranges::find(areas, area) != areas.end();
}

}  // namespace

ChangeFinder::ChangeFinder(const ComparisonBase& base, std::vector<int> newAreas, ValueForm form)
    : base_(base), newAreas_(std::move(newAreas)), form_(form) {}

void ChangeFinder::AddWhole(ChangeKind kind, const VenueValues& values, ValueForm from) {
    Change change;
    change.kind = kind;
    change.code = ShownIn(values[kFieldCode], from, form_);
    change.name = ShownIn(values[kFieldName], from, form_);
    change.area = ShownIn(values[kFieldArea], from, form_);
    changes_.push_back(std::move(change));
}

std::span<const Change> ChangeFinder::AddVenue(const VenueRow& row, std::string_view recordLine) {
    const std::string key = base_.KeyOf(row.code, row.kind);
    // A key met before is a duplicate listing and yields no changes.
    if (!Meet(key)) return {};
    const ComparisonBase::Venue* earlier = base_.Find(key);
    // Comparison is skipped only when the page was read, a line is given and the earlier record
    // line matches it exactly; an empty line never matches.
    if (earlier != nullptr && !row.pagesFailed && !recordLine.empty() &&
        base_.LineOf(*earlier) == recordLine)
        return {};
    return Compare(row, earlier);
}

std::span<const Change> ChangeFinder::Compare(const VenueRow& row,
                                              const ComparisonBase::Venue* earlier) {
    const std::size_t first = changes_.size();
    const VenueValues now = ShownValues(row.fields, row.kind, form_);
    if (earlier == nullptr) {
        // A venue unknown before counts as Added only where the earlier run read this prefecture's
        // list in full, since otherwise it could not have listed it.
        if (base_.ListedAllOf(row.area)) AddWhole(ChangeKind::Added, now, form_);
        return std::span(changes_).subspan(first);
    }
    if (row.pagesFailed) {
        // Known by its code only: the earlier run tells what it is.
        const auto before = base_.ValuesOf(*earlier);
        // The earlier values, when the base has them, supply the name and area; the code is then
        // replaced by the new run's, in the new form.
        AddWhole(ChangeKind::Unconfirmed, before.value_or(now), before ? base_.Form() : form_);
        changes_.back().code = now[kFieldCode];
        return std::span(changes_).subspan(first);
    }
    if (earlier->pagesFailed) return {};
    const auto before = base_.ValuesOf(*earlier);
    if (!before) return {};
    const ValueForm baseForm = base_.Form();
    // Comparing in the base's form keeps differences between forms from showing as changes; each
    // differing column gives one Change.
    const VenueValues nowAsBefore =
        baseForm == form_ ? now : ShownValues(row.fields, row.kind, baseForm);
    for (std::size_t column = 0; column < kVenueFieldCount; ++column) {
        if (nowAsBefore[column] == (*before)[column]) continue;
        Change change;
        change.kind = ChangeKind::Changed;
        change.code = now[kFieldCode];
        change.name = now[kFieldName];
        change.area = now[kFieldArea];
        change.column = static_cast<int>(column);
        change.before = ShownIn((*before)[column], baseForm, form_);
        change.after = now[column];
        changes_.push_back(std::move(change));
    }
    return std::span(changes_).subspan(first);
}

void ChangeFinder::Finish(const std::function<bool(int)>& listedAllOf) {
    const bool allListed = std::ranges::all_of(newAreas_, listedAllOf);
    for (const ComparisonBase::Venue& venue : base_.Venues()) {
        // Inserting the key also reports a venue the base holds twice only once.
        if (met_.contains(venue.key)) continue;
        met_.insert(venue.key);
        // Prefectures the new run did not tick are skipped; a venue with no area (negative) is
        // Gone only if every ticked prefecture was read in full.
        if (venue.area >= 0 && !Contains(newAreas_, venue.area)) continue;
        const bool listed = venue.area >= 0 ? listedAllOf(venue.area) : allListed;
        const auto values = base_.ValuesOf(venue);
        if (!values) continue;
        AddWhole(listed ? ChangeKind::Gone : ChangeKind::Unconfirmed, *values, base_.Form());
    }
}

}  // namespace kavrin
