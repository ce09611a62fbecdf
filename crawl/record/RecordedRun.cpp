/*
 * Holds a run record as read back and answers questions about it without keeping rows in memory.
 * Each row is known by its key, made of a code and an occurrence, and by where its line lies.
 * LineOf fetches those bytes from the record's text or by positioned reads on its file, and RowOf
 * parses them in full. ForEachRow walks the rows in output order.
 */
#include "crawl/record/RecordedRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kavrin {

std::string RowKey(std::string_view code, int occurrence) {
    // A code comes from one page line, so it holds no line feed.
    std::string key(code);
    // The first occurrence keeps the bare code as its key; later ones add a line feed and their
    // number, so code "ab" at occurrence 2 gives "ab\n2".
    if (occurrence != 0) key += '\n' + std::to_string(occurrence);
    return key;
}

const RecordedArea* RecordedRun::FindArea(int area) const {
    const auto found =
        std::ranges::find_if(areas_, [area](const RecordedArea& a) { return a.area == area; });
    return found == areas_.end() ? nullptr : &*found;
}

// Unknown areas are appended, so areas_ keeps the order in which the record first named them.
RecordedArea& RecordedRun::AreaFor(int area) {
    const auto found =
        std::ranges::find_if(areas_, [area](const RecordedArea& a) { return a.area == area; });
    if (found != areas_.end()) return *found;
    RecordedArea& added = areas_.emplace_back();
    added.area = area;
    return added;
}

std::string RecordedRun::LineOf(const RecordedRow& row) const {
    if (const auto* text = std::get_if<std::shared_ptr<const std::string>>(&source_))
        return (*text)->substr(row.offset, row.length);
    const int fd = std::get<std::shared_ptr<const UniqueFd>>(source_)->Get();
    std::string line(row.length, '\0');
    std::size_t got = 0;
    // pread leaves the file offset unmoved, so the shared descriptor reads correctly in any fetch
    // order. Interrupted reads are retried, and an error or end of file before length bytes gives
    // an empty line.
    while (got < line.size()) {
        const ssize_t n =
            ::pread(fd, line.data() + got, line.size() - got, static_cast<off_t>(row.offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    return line;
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
    // Walks the areas in settings order, not record order, and skips areas without a read list. A
    // fresh counter per area gives each entry the occurrence its row was keyed under.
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
        // Failed rows are visited but not counted.
        if (!row.pagesFailed) ++count;
    });
    return count;
}

}  // namespace kavrin
