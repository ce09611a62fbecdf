#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "crawl/OutputFormat.h"

namespace kavrin {

// The name the save dialog and the command line offer for the output, less its extension
// (UTF-8).
inline constexpr std::string_view kDefaultOutputStem = "カヴリン結婚式場一覧";
// The name offered for a CSV file.
inline constexpr std::string_view kDefaultOutputName = "カヴリン結婚式場一覧.csv";

// Each format's word, in the order of OutputFormat: its extension without the dot, and how
// the command line and the settings file name it.
inline constexpr std::array<std::string_view, 2> kFormatWords{"csv", "xlsx"};

// The extension of a format's files, dot included: ".csv", ".xlsx".
std::string_view ExtensionOf(OutputFormat format);

// The name offered for a file of format.
std::string DefaultOutputName(OutputFormat format);

// The format whose extension the file name has (from the last "." after the last "/", dot
// included, in any letter case); none for another extension or none.
std::optional<OutputFormat> FormatNamedBy(std::string_view path);

// The format a file name asks for: a workbook when its extension is ".xlsx", else a CSV file.
inline OutputFormat FormatOfName(std::string_view path) {
    return FormatNamedBy(path).value_or(OutputFormat::Csv);
}

// Appends format's extension unless the file name's extension is it already, in any letter
// case: "liste.txt" becomes "liste.txt.csv".
std::string WithExtension(std::string path, OutputFormat format);

inline std::string WithCsvExtension(std::string path) {
    return WithExtension(std::move(path), OutputFormat::Csv);
}

}  // namespace kavrin
