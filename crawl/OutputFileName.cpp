#include "crawl/OutputFileName.h"

#include "common/text/StringOps.h"

namespace kavrin {

namespace {

std::string_view FileExtension(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    if (slash != std::string_view::npos && dot < slash) return {};
    return path.substr(dot);
}

}  // namespace

std::string WithCsvExtension(std::string path) {
    if (!EqualsIgnoringAsciiCase(FileExtension(path), ".csv")) path += ".csv";
    return path;
}

}  // namespace kavrin
