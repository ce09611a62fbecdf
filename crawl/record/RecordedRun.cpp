#include "crawl/record/RecordedRun.h"

#include <algorithm>

namespace kavrin {

std::string RowKey(std::string_view code, int occurrence) {
    // A code comes from one page line, so it holds no line feed.
    std::string key(code);
    if (occurrence != 0) key += '\n' + std::to_string(occurrence);
    return key;
}

const RecordedArea* RecordedRun::FindArea(int area) const {
    const auto found =
        std::ranges::find_if(areas_, [area](const RecordedArea& a) { return a.area == area; });
    return found == areas_.end() ? nullptr : &*found;
}

RecordedArea& RecordedRun::AreaFor(int area) {
    const auto found =
        std::ranges::find_if(areas_, [area](const RecordedArea& a) { return a.area == area; });
    if (found != areas_.end()) return *found;
    RecordedArea& added = areas_.emplace_back();
    added.area = area;
    return added;
}

std::string_view RecordedRun::LineOf(const RecordedRow& row) const {
    return std::string_view(text_).substr(row.offset, row.length);
}

std::optional<VenueRow> RecordedRun::RowOf(const RecordedRow& row) const {
    ParsedLine parsed = ParseRecordLine(LineOf(row));
    if (parsed.problem != LineProblem::None) return std::nullopt;
    auto* venue = std::get_if<VenueRow>(&parsed.line);
    if (venue == nullptr) return std::nullopt;
    return std::move(*venue);
}

void RecordedRun::ForEachRow(const std::function<void(const RecordedArea&, const ListEntry&, int,
                                                      const RecordedRow&)>& visit) const {
    for (const int area : settings_.areas) {
        const RecordedArea* recorded = FindArea(area);
        if (recorded == nullptr || !recorded->list) continue;
        OccurrenceCounter occurrences;
        for (const ListEntry& entry : recorded->list->entries) {
            const int occurrence = occurrences.Next(entry.code);
            const auto row = recorded->rows.find(RowKey(entry.code, occurrence));
            if (row != recorded->rows.end()) visit(*recorded, entry, occurrence, row->second);
        }
    }
}

std::size_t RecordedRun::VenuesRead() const {
    std::size_t count = 0;
    ForEachRow([&count](const RecordedArea&, const ListEntry&, int, const RecordedRow& row) {
        if (!row.pagesFailed) ++count;
    });
    return count;
}

}  // namespace kavrin
