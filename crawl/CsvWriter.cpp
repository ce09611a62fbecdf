#include "crawl/CsvWriter.h"

#include "common/text/StringOps.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Replaces "&yen;" in UTF-8 text. A plain byte search is exact here: in UTF-8 no byte of a
// multi-byte character is ASCII, and "&" is never part of another Shift_JIS character.
std::string ReplaceYenEntityInUtf8(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = upper.find("&YEN;"); at != std::string::npos;
         at = upper.find("&YEN;", at + 5)) {
        result.append(text.substr(start, at - start)).append("\xC2\xA5");
        start = at + 5;
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace

CsvWriter::CsvWriter(const std::string& path, CsvEncoding encoding)
    : file_(std::fopen(path.c_str(), "wb")), encoding_(encoding) {
    if (file_ && encoding_ == CsvEncoding::Utf8) WriteBytes(kUtf8ByteOrderMark);
}

void CsvWriter::WriteBytes(std::string_view bytes) {
    if (!file_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) failed_ = true;
}

void CsvWriter::WriteLine(std::string_view line) {
    WriteBytes(encoding_ == CsvEncoding::Utf8 ? AnsiToUtf8(line) : std::string(line));
    WriteBytes(kLineEnd);
}

void CsvWriter::WriteVenueRow(std::string_view row) {
    if (encoding_ == CsvEncoding::ShiftJis) {
        WriteLine(CleanVenueRow(row));
        return;
    }
    // Remove the dashes in Shift_JIS as the clean-up does, then put the yen sign in UTF-8,
    // where it exists as a character of its own.
    WriteBytes(ReplaceYenEntityInUtf8(AnsiToUtf8(StringReplace(row, "---", ""))));
    WriteBytes(kLineEnd);
}

bool CsvWriter::Close() {
    if (!file_) return false;
    if (std::fclose(file_.release()) != 0) failed_ = true;
    return !failed_;
}

}  // namespace kavrin
