#pragma once

#include <sys/types.h>

#include "common/UniqueFd.h"
#include "crawl/record/RecordLines.h"

namespace kavrin {

// Appends lines to a run record. Each line goes to the file in one write and is synced to the
// disk before Append returns, so that a power cut loses at most the line being written; a
// write that fails leaves no part of its line behind.
class RunRecordWriter {
public:
    // fd: the record, open for writing; length: the bytes of it to keep (a torn or garbled
    // tail after them is cut off before the first line is appended).
    RunRecordWriter(UniqueFd fd, off_t length);

    // True when the line reached the disk. Once a line has failed, nothing more is written.
    bool Append(const RecordLine& line) { return AppendText(FormatRecordLine(line)); }
    // The same for a line already formatted (FormatRecordLine).
    bool AppendText(std::string_view text);

    bool Failed() const { return error_ != 0; }
    // errno of the failure, 0 when none.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    UniqueFd fd_;
    off_t length_;
    int error_ = 0;
};

}  // namespace kavrin
