#pragma once

// Small runs written straight as record text, for the reader and the comparison tests.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/Utf8ToSjisText.h"
#include "crawl/record/RecordLines.h"
#include "crawl/record/RunRecordReader.h"

namespace kavrin::test {

inline constexpr int kTokyo = 12;  // list indexes
inline constexpr int kOsaka = 26;
inline constexpr int kOkinawa = 46;

inline RecordedSettings Settings(std::vector<int> areas = {kTokyo, kOsaka}) {
    RecordedSettings settings;
    settings.programVersion = "1.2.3";
    settings.siteRoot = "https://venues.example.jp";
    settings.areas = std::move(areas);
    settings.categories = {0, 5};
    settings.outputPath = "/home/user/会場.csv";
    return settings;
}

// A venue with its own page; texts in UTF-8, kept as the engine keeps them (Shift_JIS with the
// characters it cannot hold).
inline VenueRow Venue(int area, std::string_view code, std::string_view name,
                      std::string_view price = "&yen;30,000～") {
    VenueRow row;
    row.area = area;
    row.code = std::string(code);
    row.kind = RowKind::Venue;
    row.fields[0] = SjisText(std::string(code));
    row.fields[1] = Utf8ToSjisText(name);
    row.fields[2] = Utf8ToSjisText("銀座");
    row.fields[6] = Utf8ToSjisText(price);
    row.fields[27] = SjisText("https://venues.example.jp/wedding/" + std::string(code) + "/");
    return row;
}

inline ListEntry EntryOf(const VenueRow& row) {
    return {row.code, row.kind,
            SjisText(row.kind == RowKind::Venue ? "/wedding/" + row.code + "/" : "")};
}

inline ListOutcome ListOf(int area, const std::vector<VenueRow>& rows,
                          ListResult result = ListResult::Read) {
    ListOutcome list{area, result, static_cast<std::int32_t>(rows.size()), {}};
    for (const VenueRow& row : rows)
        list.entries.push_back(EntryOf(row));
    return list;
}

// Record text built line by line.
class RecordBuilder {
public:
    explicit RecordBuilder(const RecordedSettings& settings = Settings()) { Add(settings); }
    RecordBuilder& Add(const RecordLine& line) {
        text_ += FormatRecordLine(line);
        return *this;
    }
    // A prefecture read in full: its list, its rows and its end.
    RecordBuilder& Area(int area, const std::vector<VenueRow>& rows) {
        Add(ListOf(area, rows));
        for (const VenueRow& row : rows)
            Add(row);
        return Add(AreaDone{area});
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The run a whole record text holds.
inline RecordedRun ReadRecord(std::string text) {
    RecordRead read = RunRecordReader::Read(std::move(text));
    if (!read.run) throw std::runtime_error("the record did not read");
    return std::move(*read.run);
}

}  // namespace kavrin::test
