/*
 * Builds a base from a recorded run. Each recorded row becomes a venue keyed by its list code,
 * carrying its prefecture, whether its pages failed, and its index in rows_. ValuesOf and LineOf
 * use that index to go back through the run to the row's fields or its recorded line.
 */
#include "crawl/changes/RecordBase.h"

#include <algorithm>

namespace kavrin {

RecordBase::RecordBase(RecordedRun run, ValueForm form) : run_(std::move(run)), form_(form) {
    run_.ForEachRow(
        [this](const RecordedArea& area, const ListEntry& entry, int, const RecordedRow& row) {
            Add({entry.code, area.area, row.pagesFailed, rows_.size()});
            rows_.push_back(row);
        });
}

std::optional<VenueValues> RecordBase::ValuesOf(const Venue& venue) const {
    const auto row = run_.RowOf(rows_[venue.at]);
    // The run may no longer give the row, in which case its values are unknown.
    if (!row) return std::nullopt;
    return ShownValues(row->fields, row->kind, form_);
}

std::string RecordBase::LineOf(const Venue& venue) const {
    return run_.LineOf(rows_[venue.at]);
}

bool RecordBase::ListedAllOf(int area) const {
    const RecordedArea* recorded = run_.FindArea(area);
    return recorded != nullptr && recorded->ListReadInFull();
}

bool RecordBase::Ticked(int area) const {
    // Ticked only asks whether the settings named the prefecture; ListedAllOf also needs its list
    // to have been read in full.
    return std::ranges::find(run_.Settings().areas, area) != run_.Settings().areas.end();
}

}  // namespace kavrin
