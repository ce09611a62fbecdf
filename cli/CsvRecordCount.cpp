/*
 * Counts CSV records by streaming the file in 64 KiB blocks, keeping the quote state across blocks
 * so quoted line ends are never counted.
 */
#include "cli/CsvRecordCount.h"

#include <array>
#include <fstream>

namespace kavrin {

std::optional<std::int64_t> CountCsvRecords(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::int64_t records = 0;
    bool inQuotes = false;
    // Starting as a line end makes an empty file count zero records, and "a\nb" count two.
    char last = '\n';
    std::array<char, 65536> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '"') inQuotes = !inQuotes;  // a doubled quote toggles twice
            if (c == '\n' && !inQuotes) ++records;
            last = c;
        }
    }
    if (in.bad()) return std::nullopt;
    if (last != '\n') ++records;
    return records;
}

}  // namespace kavrin
