#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crawl/changes/ComparisonBase.h"

namespace kavrin {

// Why an earlier CSV file is not compared with; each front end words it.
struct CsvBaseProblem {
    enum class Reason {
        Unreadable,  // it could not be opened or read (error; EINVAL: not a regular file)
        TooLarge,    // larger than any run writes
        NotKavrins,  // its first line is not the header Kavrin writes
        Malformed,   // a line (1-based) is no row of 28 fields
    };
    Reason reason = Reason::Unreadable;
    int error = 0;
    std::size_t line = 0;
};

// An earlier Kavrin CSV file (Shift_JIS, or UTF-8 with a byte-order mark) as the base of a
// comparison. It says nothing of the run that wrote it, so its venues are taken to come from
// the prefectures the new run ticks, and a venue's prefecture is told by its address.
class CsvBase final : public ComparisonBase {
public:
    static std::optional<CsvBase> Read(const std::filesystem::path& path, CsvBaseProblem& problem);
    // From the file's bytes (tests).
    static std::optional<CsvBase> FromBytes(std::string bytes, CsvBaseProblem& problem);

    ValueForm Form() const override { return ValueFormOf(encoding_); }
    std::string KeyOf(std::string_view code, RowKind kind) const override;
    std::optional<VenueValues> ValuesOf(const Venue& venue) const override;
    bool ListedAllOf(int) const override { return true; }
    bool Ticked(int) const override { return true; }

private:
    CsvBase(std::string bytes, CsvEncoding encoding)
        : bytes_(std::move(bytes)), encoding_(encoding) {}

    std::string bytes_;
    CsvEncoding encoding_;
};

}  // namespace kavrin
