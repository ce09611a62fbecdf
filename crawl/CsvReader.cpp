/*
 * Splits bytes into CSV records. Next picks QuotedField or PlainField by each field's first byte
 * and rewinds to the record's start on any malformed field. ReadCsv calls Next until the end and
 * gives up at the first failure. CharLength keeps a lead byte with the byte after it, as
 * leadBytes_ asks, so that byte is copied without being checked.
 */
#include "crawl/CsvReader.h"

#include "common/text/ShiftJis.h"

namespace kavrin {

std::size_t CsvReader::CharLength() const {
    // A lead byte in the last position stays a single byte, since nothing follows it.
    if (leadBytes_ == LeadBytes::Bytes || !IsLeadByte(s_[at_]) || at_ + 1 >= s_.size()) return 1;
    if (leadBytes_ == LeadBytes::Pairing) return 2;
    return IsTrailByte(s_[at_ + 1]) ? 2 : 1;
}

std::optional<CsvRecord> CsvReader::Next() {
    if (AtEnd()) return std::nullopt;
    const std::size_t start = at_;
    CsvRecord record;
    while (true) {
        auto field = s_[at_] == '"' ? QuotedField() : PlainField();
        if (!field) break;
        record.push_back(std::move(*field));
        // Bytes ending without CR LF end the last record here.
        if (at_ == s_.size()) return record;
        if (AtRecordEnd()) {
            at_ += 2;
            return record;
        }
        if (s_[at_] != ',') break;
        ++at_;
        if (at_ == s_.size()) {  // a trailing comma opens one more, empty field
            record.emplace_back();
            return record;
        }
    }
    // Rewinding keeps Offset() at the start of the record that failed.
    at_ = start;
    return std::nullopt;
}

std::optional<std::string> CsvReader::QuotedField() {
    std::string field;
    ++at_;
    while (at_ < s_.size()) {
        if (s_[at_] == '"') {
            // A quote with no second quote after it closes the field; a doubled quote adds one
            // quote and the walk goes on past both.
            if (s_.substr(at_, 2) != "\"\"") {
                ++at_;
                return field;
            }
            field += '"';
            at_ += 2;
            continue;
        }
        const std::size_t length = CharLength();
        field.append(s_.substr(at_, length));
        at_ += length;
    }
    return std::nullopt;  // the closing quote is missing
}

std::optional<std::string> CsvReader::PlainField() {
    std::string field;
    while (at_ < s_.size() && s_[at_] != ',' && !AtRecordEnd()) {
        const char c = s_[at_];
        if (c == '"' || c == '\r' || c == '\n') return std::nullopt;
        const std::size_t length = CharLength();
        field.append(s_.substr(at_, length));
        at_ += length;
    }
    return field;
}

std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, LeadBytes leadBytes) {
    CsvReader reader(bytes, leadBytes);
    std::vector<CsvRecord> records;
    while (!reader.AtEnd()) {
        auto record = reader.Next();
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace kavrin
