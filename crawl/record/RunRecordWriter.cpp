/*
 * Writes record lines to a descriptor positioned at the kept length, advancing length_ only after
 * a line is written and synced; the first failure sets error_, and every later append then returns
 * false.
 */
#include "crawl/record/RunRecordWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kavrin {

RunRecordWriter::RunRecordWriter(UniqueFd fd, off_t length) : fd_(std::move(fd)), length_(length) {
    struct stat status {};
    if (!fd_.Valid() || ::fstat(fd_.Get(), &status) != 0) {
        Fail(fd_.Valid() ? errno : EBADF);
        return;
    }
    // Truncation is tried only on a regular file longer than length_; any other file is only
    // seeked to it.
    const bool tail = S_ISREG(status.st_mode) && status.st_size > length_;
    if ((tail && ::ftruncate(fd_.Get(), length_) != 0) || ::lseek(fd_.Get(), length_, SEEK_SET) < 0)
        Fail(errno);
}

bool RunRecordWriter::Fail(int error) {
    // A zero errno still marks a failure, as EIO.
    error_ = error != 0 ? error : EIO;
    return false;
}

bool RunRecordWriter::AppendText(std::string_view text) {
    if (Failed()) return false;
    if (WriteAll(fd_.Get(), text) && ::fdatasync(fd_.Get()) == 0) {
        length_ += static_cast<off_t>(text.size());
        return true;
    }
    const int error = errno;
    // Cut off what reached the file of this line, so the record ends in a whole line.
    if (::ftruncate(fd_.Get(), length_) == 0) {
        ::lseek(fd_.Get(), length_, SEEK_SET);
    }
    return Fail(error);
}

}  // namespace kavrin
