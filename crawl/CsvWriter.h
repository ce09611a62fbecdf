#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "crawl/CsvEncoding.h"
#include "crawl/CsvRow.h"
#include "crawl/OutputWriter.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// The output CSV file of a run. Every line ends in CR LF and reaches the file as soon as it
// is written, so a run that is killed keeps every complete row. In UTF-8 mode the file starts
// with a byte-order mark.
class CsvWriter final : public OutputWriter {
public:
    // Creates the file, or empties an existing one; check IsOpen.
    CsvWriter(const std::string& path, CsvEncoding encoding);

    bool IsOpen() const override { return file_ != nullptr; }
    // Whether a write or the close has failed so far. Once it has, nothing more is written.
    bool Failed() const override { return failed_; }

    // Writes the header line.
    void WriteHeader() override;
    // Writes one venue row; true when it reached the file.
    bool WriteRow(const VenueFields& fields, RowKind kind) override;
    // Closes; false when anything written could not be stored.
    bool Close() override;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool WriteLine(std::string_view line);
    // Writes bytes through to the file; on failure cuts the file back to what was committed.
    bool Commit(std::string_view bytes);

    std::unique_ptr<std::FILE, FileCloser> file_;
    CsvEncoding encoding_;
    bool failed_ = false;
    off_t committedBytes_ = 0;
};

}  // namespace kavrin
