#pragma once

#include <memory>

#include "crawl/CsvRow.h"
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
};

struct CrawlSettings;

// The output file a run's settings ask for, at settings.outputPath; check IsOpen.
std::unique_ptr<OutputWriter> MakeOutputWriter(const CrawlSettings& settings);

}  // namespace kavrin
