// output_memory: the peak resident memory of writing N venue rows in one output format, to
// show that the workbook's memory stays flat however many rows it holds.
//
//   output_memory xlsx|csv [ROWS]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/output/SyntheticRows.h"
#include "crawl/CsvWriter.h"
#include "crawl/WorkbookWriter.h"

namespace {

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool WriteWorkbook(const std::string& path, std::size_t rows) {
    kavrin::WorkbookWriter writer(path);
    writer.WriteHeader();
    for (std::size_t i = 0; i < rows; ++i)
        writer.WriteRow(kavrin::bench::SyntheticCells(i));
    return writer.Close();
}

bool WriteCsv(const std::string& path, std::size_t rows) {
    kavrin::CsvWriter writer(path, kavrin::CsvEncoding::ShiftJis);
    writer.WriteHeader();
    for (std::size_t i = 0; i < rows; ++i)
        writer.WriteRow(kavrin::bench::SyntheticFields(i), kavrin::RowKind::Venue);
    return writer.Close();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view format = argc > 1 ? argv[1] : "xlsx";
    const std::size_t rows = argc > 2 ? std::stoul(argv[2]) : 5000;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kavrin-output-memory-" + std::to_string(::getpid()) + "." + std::string(format));
    const long before = PeakResidentKiB();
    const bool written =
        format == "csv" ? WriteCsv(path.string(), rows) : WriteWorkbook(path.string(), rows);
    const long after = PeakResidentKiB();
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(path, ignored);
    std::filesystem::remove(path, ignored);
    if (!written) {
        std::fprintf(stderr, "output_memory: the %s file could not be written\n", argv[1]);
        return 1;
    }
    std::printf("%-4s %6zu rows  file %7.0f KiB  peak RSS %6ld KiB (%ld KiB before writing)\n",
                std::string(format).c_str(), rows, static_cast<double>(bytes) / 1024, after,
                before);
    return 0;
}
