/*
 * Parses CSV bytes strictly into records, with one Reader moving a cursor at_ over the input:
 * Records calls Record until the bytes run out, and Record alternates quoted or plain fields with
 * commas. CharLength decides how many bytes a Shift_JIS character takes under the chosen LeadBytes
 * mode. Any malformed field makes the whole result nullopt.
 */
#include "fuzz/CsvReader.h"

#include "common/text/ShiftJis.h"
#include "fuzz/TextForms.h"

namespace kavrin::fuzz {

namespace {

class Reader {
public:
    Reader(std::string_view bytes, LeadBytes leadBytes) : s_(bytes), leadBytes_(leadBytes) {}

    std::optional<std::vector<CsvRecord>> Records() {
        std::vector<CsvRecord> records;
        while (at_ < s_.size()) {
            auto record = Record();
            if (!record) return std::nullopt;
            records.push_back(std::move(*record));
        }
        return records;
    }

private:
    // Bytes the character at at_ takes.
    std::size_t CharLength() const {
        // A lead byte that is the last byte stands alone; under TrailAware a lead byte followed by
        // a comma takes one byte, so the comma still separates fields, while Pairing takes the
        // comma or a quote into the character.
        if (leadBytes_ == LeadBytes::Bytes || !IsLeadByte(s_[at_]) || at_ + 1 >= s_.size())
            return 1;
        if (leadBytes_ == LeadBytes::Pairing) return 2;
        return IsTrailByte(static_cast<unsigned char>(s_[at_ + 1])) ? 2 : 1;
    }

    bool AtRecordEnd() const { return s_.substr(at_, 2) == "\r\n"; }

    std::optional<CsvRecord> Record() {
        CsvRecord record;
        while (true) {
            // Record is entered only with at_ below s_.size(), and it loops back only after a
            // comma that was not the last byte, so s_[at_] is in range here.
            auto field = s_[at_] == '"' ? QuotedField() : PlainField();
            if (!field) return std::nullopt;
            record.push_back(std::move(*field));
            if (at_ == s_.size()) return record;
            if (AtRecordEnd()) {
                at_ += 2;
                return record;
            }
            if (s_[at_] != ',') return std::nullopt;
            ++at_;
            if (at_ == s_.size()) {  // a trailing comma opens one more, empty field
                record.emplace_back();
                return record;
            }
        }
    }

    std::optional<std::string> QuotedField() {
        std::string field;
        ++at_;
        while (at_ < s_.size()) {
            if (s_[at_] == '"') {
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

    std::optional<std::string> PlainField() {
        std::string field;
        while (at_ < s_.size() && s_[at_] != ',' && !AtRecordEnd()) {
            const char c = s_[at_];
            // A bare quote, CR or LF in an unquoted field is not well-formed; a CR that begins CR
            // LF has already ended the loop.
            if (c == '"' || c == '\r' || c == '\n') return std::nullopt;
            const std::size_t length = CharLength();
            field.append(s_.substr(at_, length));
            at_ += length;
        }
        return field;
    }

    std::string_view s_;
    LeadBytes leadBytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, LeadBytes leadBytes) {
    return Reader(bytes, leadBytes).Records();
}

}  // namespace kavrin::fuzz
