/*
 * Maps between output formats and file names: ExtensionOf gives each format's extension, and
 * FormatNamedBy and WithExtension compare it, ignoring ASCII letter case, with the extension
 * FileExtension cuts from a path.
 */
#include "crawl/OutputFileName.h"

#include "common/text/StringOps.h"

namespace kavrin {

namespace {

// A dot before the last slash belongs to a folder, so "out.d/list" has no extension; "list." gives
// "." and "/x/.csv" gives ".csv".
std::string_view FileExtension(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    if (slash != std::string_view::npos && dot < slash) return {};
    return path.substr(dot);
}

}  // namespace

std::string_view ExtensionOf(OutputFormat format) {
    return format == OutputFormat::Workbook ? ".xlsx" : ".csv";
}

// ExtensionOf's dot and kFormatWords' word are one fact.
static_assert(kFormatWords[static_cast<std::size_t>(OutputFormat::Csv)] == "csv" &&
              kFormatWords[static_cast<std::size_t>(OutputFormat::Workbook)] == "xlsx");

std::string DefaultOutputName(OutputFormat format) {
    return std::string(kDefaultOutputStem) + std::string(ExtensionOf(format));
}

std::optional<OutputFormat> FormatNamedBy(std::string_view path) {
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Workbook}) {
        if (EqualsIgnoringAsciiCase(FileExtension(path), ExtensionOf(format))) return format;
    }
    return std::nullopt;
}

// WithExtension("list.CSV", Csv) keeps the name unchanged.
std::string WithExtension(std::string path, OutputFormat format) {
    if (!EqualsIgnoringAsciiCase(FileExtension(path), ExtensionOf(format)))
        path += ExtensionOf(format);
    return path;
}

}  // namespace kavrin
