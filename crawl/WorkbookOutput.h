#pragma once

#include <string>

#include "crawl/OutputWriter.h"
#include "crawl/WorkbookWriter.h"

namespace kavrin {

// A run's output as a workbook: each venue's fields as the UTF-8 text they show
// (FinishedFieldUtf8), the changes as a sheet of their own, and what the run was.
class WorkbookOutput final : public OutputWriter {
public:
    explicit WorkbookOutput(const std::string& path) : workbook_(path) {}

    bool IsOpen() const override { return workbook_.IsOpen(); }
    bool Failed() const override { return workbook_.Failed(); }
    void WriteHeader() override { workbook_.WriteHeader(); }
    bool WriteRow(const VenueFields& fields, RowKind kind) override {
        return WriteMarkedRow(fields, kind, {});
    }
    bool WriteMarkedRow(const VenueFields& fields, RowKind kind,
                        const ChangedColumns& changed) override;
    bool HoldsChanges() const override { return true; }
    bool WriteChange(std::span<const std::string_view> titles,
                     std::span<const std::string> cells) override {
        return workbook_.WriteChange(titles, cells);
    }
    void DescribeRun(const RunFacts& facts) override;
    bool Close() override { return workbook_.Close(); }

private:
    WorkbookWriter workbook_;
};

}  // namespace kavrin
