/*
 * Turns an earlier CSV output into a comparison base. The file is read whole, and only if it is a
 * regular file within kMaxRecordBytes. A leading byte-order mark chooses UTF-8; otherwise the file
 * is taken as Shift_JIS. The header is checked, then each row is parsed once to keep its code, its
 * prefecture from the address and its byte offset. The bytes stay in the object so that ValuesOf
 * can parse a single row again from that offset instead of holding every row's fields.
 */
#include "crawl/changes/CsvBase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/UniqueFd.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/Catalog.h"
#include "crawl/CsvReader.h"
#include "crawl/record/RunRecordReader.h"

namespace kavrin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The prefecture an address starts with, as a list index; -1 when none.
int AreaOfAddress(const std::string& address, CsvEncoding encoding) {
    // Prefecture names are matched against the UTF-8 form, so a Shift_JIS address is converted
    // first.
    const std::string utf8 = encoding == CsvEncoding::Utf8 ? address : AnsiToUtf8(address);
    // The first name that prefixes the address wins; no match leaves the prefecture unknown (-1).
    for (std::size_t i = 0; i < kPrefectureNames.size(); ++i)
        if (StartsWith(utf8, kPrefectureNames[i])) return static_cast<int>(i);
    return -1;
}

LeadBytes LeadBytesOf(CsvEncoding encoding) {
    // Shift_JIS lets a character's second byte fall in the ASCII range, so only that encoding asks
    // the reader to treat the byte after a lead byte as part of the character.
    return encoding == CsvEncoding::ShiftJis ? LeadBytes::TrailAware : LeadBytes::Bytes;
}

// The file's bytes, read without following it into a FIFO or device.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           CsvBaseProblem& problem) {
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; the S_ISREG check below then
    // refuses it.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
        problem = {CsvBaseProblem::Reason::Unreadable, errno, 0};
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = {CsvBaseProblem::Reason::Unreadable, EINVAL, 0};
        return std::nullopt;
    }
    // Rejects an oversized file before reading it; the loop below still bounds the read in case
    // the file grows after fstat.
    if (static_cast<std::size_t>(status.st_size) > kMaxRecordBytes) {
        problem = {CsvBaseProblem::Reason::TooLarge, 0, 0};
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    // Stops once more than kMaxRecordBytes have been read, so a file that grew past the limit is
    // reported TooLarge.
    while (bytes.size() <= kMaxRecordBytes) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = {CsvBaseProblem::Reason::Unreadable, errno, 0};
            return std::nullopt;
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    problem = {CsvBaseProblem::Reason::TooLarge, 0, 0};
    return std::nullopt;
}

}  // namespace

std::optional<CsvBase> CsvBase::Read(const std::filesystem::path& path, CsvBaseProblem& problem) {
    auto bytes = ReadRegularFile(path, problem);
    if (!bytes) return std::nullopt;
    return FromBytes(std::move(*bytes), problem);
}

std::optional<CsvBase> CsvBase::FromBytes(std::string bytes, CsvBaseProblem& problem) {
    const bool utf8 = StartsWith(bytes, kByteOrderMark);
    CsvBase base(std::move(bytes), utf8 ? CsvEncoding::Utf8 : CsvEncoding::ShiftJis);
    // For a UTF-8 file the expected header is the byte-order mark followed by the header converted
    // from its ANSI form.
    const std::string header =
        utf8 ? std::string(kByteOrderMark) + AnsiToUtf8(CsvHeaderLine()) : CsvHeaderLine();
    if (!StartsWith(base.bytes_, header + "\r\n") && base.bytes_ != header) {
        problem = {CsvBaseProblem::Reason::NotKavrins, 0, 1};
        return std::nullopt;
    }
    // min keeps substr in range for a header-only file: a 100-byte header in a 100-byte file gives
    // rowsStart 100 and an empty reader.
    const std::size_t rowsStart = std::min(header.size() + 2, base.bytes_.size());
    CsvReader reader(std::string_view(base.bytes_).substr(rowsStart), LeadBytesOf(base.encoding_));
    for (std::size_t line = 2; !reader.AtEnd(); ++line) {
        // The offset is taken before Next and is relative to all of bytes_, so ValuesOf can start
        // a reader at that row.
        const std::size_t at = rowsStart + reader.Offset();
        const auto record = reader.Next();
        // A single bad row makes the whole file unusable rather than being skipped.
        if (!record || record->size() != kVenueFieldCount) {
            problem = {CsvBaseProblem::Reason::Malformed, 0, line};
            return std::nullopt;
        }
        const std::string& code = (*record)[kFieldCode];
        if (code.empty()) continue;  // nothing to find it by
        // A CSV does not record failed pages, so pagesFailed is always false here.
        base.Add({code, AreaOfAddress((*record)[kFieldAddress], base.encoding_), false, at});
    }
    return base;
}

std::string CsvBase::KeyOf(std::string_view code, RowKind kind) const {
    // Puts the new run's code in the form this file's code field would take for that kind and
    // encoding, so it can match the codes read in FromBytes.
    return FinishCsvField(SjisText(std::string(code)), kind, encoding_);
}

std::optional<VenueValues> CsvBase::ValuesOf(const Venue& venue) const {
    // bytes_ never changes after construction, so an offset stored by FromBytes still points at
    // the start of its row.
    CsvReader reader(std::string_view(bytes_).substr(venue.at), LeadBytesOf(encoding_));
    const auto record = reader.Next();
    if (!record || record->size() != kVenueFieldCount) return std::nullopt;
    VenueValues values;
    // The fields are moved into values in column order.
    std::move(record->begin(), record->end(), values.begin());
    return values;
}

}  // namespace kavrin
