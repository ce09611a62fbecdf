#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "crawl/CsvRow.h"
#include "crawl/RunFacts.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// The output file of a run, whatever its format: its header, one row per venue, its end.
// A new format is one more class behind this interface (and its choice in MakeOutputWriter).
class OutputWriter {
public:
    virtual ~OutputWriter() = default;

    // Whether the file could be made; nothing is fetched otherwise.
    virtual bool IsOpen() const = 0;
    // Whether a write has failed so far. Once it has, nothing more is written.
    virtual bool Failed() const = 0;
    virtual void WriteHeader() = 0;
    // One venue's row; true when it reached the file.
    virtual bool WriteRow(const VenueFields& fields, RowKind kind) = 0;
    // Ends the file; false when anything written could not be stored.
    virtual bool Close() = 0;

    // A format that shows what changed since the run compared with marks the changed cells
    // of the row (a workbook fills them); the others write the plain row.
    virtual bool WriteMarkedRow(const VenueFields& fields, RowKind kind,
                                const ChangedColumns& /*changed*/) {
        return WriteRow(fields, kind);
    }
    // Whether the format holds the changes itself (a workbook's sheet "変更"); the others have
    // them written to a file of their own beside the output.
    virtual bool HoldsChanges() const { return false; }
    // One line of the changes, UTF-8, under titles; before Close.
    virtual bool WriteChange(std::span<const std::string_view> /*titles*/,
                             std::span<const std::string> /*cells*/) {
        return false;
    }
    // What the run was, for a format that says so (the workbook's sheet "実行情報"); before
    // Close.
    virtual void DescribeRun(const RunFacts& /*facts*/) {}
};

struct CrawlSettings;

// The output file a run's settings ask for, at settings.outputPath; check IsOpen.
std::unique_ptr<OutputWriter> MakeOutputWriter(const CrawlSettings& settings);

}  // namespace kavrin
