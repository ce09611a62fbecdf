#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "common/UniqueFd.h"
#include "crawl/record/RecordLines.h"

namespace kavrin {

// Where a venue's row stands in its record: the line is read again when the row is needed.
struct RecordedRow {
    std::size_t offset = 0;  // of its line in the record's text
    std::size_t length = 0;
    RowKind kind = RowKind::Venue;
    bool pagesFailed = false;
};

// The key a row is kept under in its prefecture: its code and the occurrence of that code
// among the list's entries.
std::string RowKey(std::string_view code, int occurrence);

// What a record says of one prefecture.
struct RecordedArea {
    int area = 0;
    // The last list that was read: a list that could not be fetched later does not hide the
    // entries of an earlier one.
    std::optional<ListOutcome> list;
    std::optional<ListResult> lastResult;               // what came of the last try of the list
    bool done = false;                                  // its entries were all handled after that
    std::unordered_map<std::string, RecordedRow> rows;  // the latest row of each key

    // Its list was read with as many entries as it announced, and every entry was handled.
    bool ListReadInFull() const { return done && lastResult == ListResult::Read; }
};

// A run record as read back: the run's settings, what it learnt of each prefecture, and
// whether it reached its end. Rows keep only where their line stands, and are read again from
// the record when needed, so that a record of any length costs little memory.
class RecordedRun {
public:
    // Where the record's lines are read again: a record file, or a record's text.
    using Source =
        std::variant<std::shared_ptr<const UniqueFd>, std::shared_ptr<const std::string>>;

    RecordedRun(RecordedSettings settings, Source source)
        : settings_(std::move(settings)), source_(std::move(source)) {}

    const RecordedSettings& Settings() const { return settings_; }
    // The prefectures the record speaks of, in the order it first did.
    const std::vector<RecordedArea>& Areas() const { return areas_; }
    const RecordedArea* FindArea(int area) const;

    // The run reached its end (and nothing was recorded after that).
    bool Ended() const { return ended_; }
    // It reached its end with nothing failed and every list read in full.
    bool Complete() const { return ended_ && complete_; }

    // The record's bytes up to its last whole, readable line.
    std::size_t ValidBytes() const { return validBytes_; }
    // Whether a torn or garbled last line was left out.
    bool IgnoredTail() const { return ignoredTail_; }

    // The row's line as recorded; empty when it cannot be read again.
    std::string LineOf(const RecordedRow& row) const;
    // The row itself; nullopt when its fields do not read (the record was damaged since).
    std::optional<VenueRow> RowOf(const RecordedRow& row) const;

    // The rows as the run's output holds them: the ticked prefectures in crawl order, each
    // list's entries in order, each with the latest row recorded for it.
    void ForEachRow(const std::function<void(const RecordedArea&, const ListEntry&, int occurrence,
                                             const RecordedRow&)>& visit) const;
    // Rows of venues whose pages were read (not failed), as ForEachRow gives them.
    std::size_t VenuesRead() const;

private:
    friend class RecordLineTaker;
    RecordedArea& AreaFor(int area);

    RecordedSettings settings_;
    Source source_;
    std::vector<RecordedArea> areas_;
    bool ended_ = false;
    bool complete_ = false;
    std::size_t validBytes_ = 0;
    bool ignoredTail_ = false;
};

// Counts the occurrences of each code among a list's entries as they are met.
class OccurrenceCounter {
public:
    int Next(const std::string& code) { return counts_[code]++; }

private:
    std::unordered_map<std::string, int> counts_;
};

}  // namespace kavrin
