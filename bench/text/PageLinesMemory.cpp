// page_lines_memory: the peak memory of reading a page back as lines, as a multiple of the
// page's size. Writes the page in small chunks (so writing it adds nothing to the peak),
// then reads it with LoadPageLines and compares the process's peak resident size before and
// after.
//
//   page_lines_memory empty-lines|ordinary [MiB]
//
// empty-lines: a page of nothing but LF; ordinary: the stored 60 KB result list repeated.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/text/PageLines.h"

namespace {

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string OrdinaryChunk() {
    std::ifstream file(KAVRIN_BENCH_PAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WritePage(const std::filesystem::path& path, std::string_view kind, std::size_t bytes) {
    const std::string chunk = kind == "ordinary" ? OrdinaryChunk() : std::string(64 << 10, '\n');
    if (chunk.empty()) return false;
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < bytes; written += chunk.size())
        file.write(chunk.data(),
                   static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc > 1 ? argv[1] : "empty-lines";
    const std::size_t mebibytes = argc > 2 ? std::stoul(argv[2]) : 16;
    const std::size_t bytes = mebibytes << 20;
    const auto path = std::filesystem::temp_directory_path() /
                      ("kavrin-page-lines-" + std::to_string(::getpid()) + ".dat");
    if (!WritePage(path, kind, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const long before = PeakResidentKiB();
    const kavrin::PageLines lines = kavrin::LoadPageLines(path);
    const long after = PeakResidentKiB();
    std::filesystem::remove(path);
    const double peakBytes = static_cast<double>(after - before) * 1024.0;
    std::printf(
        "%.*s page of %zu bytes: %zu lines, held %zu bytes (%.2fx), peak +%ld KiB (%.2fx)\n",
        static_cast<int>(kind.size()), kind.data(), bytes, lines.size(), lines.FootprintBytes(),
        static_cast<double>(lines.FootprintBytes()) / static_cast<double>(bytes), after - before,
        peakBytes / static_cast<double>(bytes));
    return 0;
}
