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

namespace {

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view format = argc > 1 ? argv[1] : "xlsx";
    const std::size_t rows = argc > 2 ? std::stoul(argv[2]) : 5000;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("kavrin-output-memory-" + std::to_string(::getpid()) + "." + std::string(format));
    const long before = PeakResidentKiB();
    const bool written = kavrin::bench::WriteRows(
        format == "csv" ? kavrin::OutputFormat::Csv : kavrin::OutputFormat::Workbook, path.string(),
        rows);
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
