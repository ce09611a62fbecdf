#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace kavrin {

enum class CsvEncoding { ShiftJis, Utf8 };

// The output CSV file of a run. Rows arrive as Shift_JIS; every line ends in CR LF. In
// UTF-8 mode the file starts with a byte-order mark and the yen entity becomes "¥".
class CsvWriter {
public:
    // Creates the file, or empties an existing one; check IsOpen.
    CsvWriter(const std::string& path, CsvEncoding encoding);

    bool IsOpen() const { return file_ != nullptr; }
    // Whether a write or the close has failed so far.
    bool Failed() const { return failed_; }

    // Writes one line (the header, or a row written as it is) and its line end.
    void WriteLine(std::string_view line);
    // Writes a venue page's row after its clean-up.
    void WriteVenueRow(std::string_view row);
    // Flushes and closes; false when anything written could not be stored.
    bool Close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void WriteBytes(std::string_view bytes);

    std::unique_ptr<std::FILE, FileCloser> file_;
    CsvEncoding encoding_;
    bool failed_ = false;
};

}  // namespace kavrin
