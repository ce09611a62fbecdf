#include "crawl/CsvWriter.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Opens path as fopen's "wb" would, but never through a link and never anything but a regular
// file: the name sits in the user's output folder, which others may write to as well.
std::FILE* OpenRegularFileForWriting(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::FILE* const file = regular && ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) ::close(fd);
    return file;
}

}  // namespace

CsvWriter::CsvWriter(const std::string& path, CsvEncoding encoding)
    : file_(OpenRegularFileForWriting(path)), encoding_(encoding) {
    if (file_ && encoding_ == CsvEncoding::Utf8) Commit(kUtf8ByteOrderMark);
}

bool CsvWriter::Commit(std::string_view bytes) {
    if (!file_ || failed_) return false;
    std::FILE* const file = file_.get();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
        std::fflush(file) == 0) {
        committedBytes_ += static_cast<off_t>(bytes.size());
        return true;
    }
    // Leave no part of the line behind: drop what is still buffered and cut the file back to
    // the last complete line.
    failed_ = true;
    __fpurge(file);
    if (::ftruncate(fileno(file), committedBytes_) != 0) {
        // Nothing more can be done; the failure is reported all the same.
    }
    return false;
}

bool CsvWriter::WriteLine(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + kLineEnd.size());
    bytes.append(line).append(kLineEnd);
    return Commit(bytes);
}

void CsvWriter::WriteHeader() {
    WriteLine(encoding_ == CsvEncoding::Utf8 ? AnsiToUtf8(CsvHeaderLine()) : CsvHeaderLine());
}

bool CsvWriter::WriteRow(const VenueFields& fields, RowKind kind) {
    return WriteLine(FormatCsvRow(fields, kind, encoding_));
}

bool CsvWriter::Close() {
    if (!file_) return false;
    if (std::fclose(file_.release()) != 0) failed_ = true;
    return !failed_;
}

}  // namespace kavrin
