#pragma once

#include <string>
#include <string_view>

#include "crawl/OutputFormat.h"

namespace kavrin {

// The name the save dialog and the command line offer for the output, less its extension
// (UTF-8).
inline constexpr std::string_view kDefaultOutputStem = "カヴリン結婚式場一覧";
// The name offered for a CSV file.
inline constexpr std::string_view kDefaultOutputName = "カヴリン結婚式場一覧.csv";

// The extension of a format's files, dot included: ".csv", ".xlsx".
std::string_view ExtensionOf(OutputFormat format);

// The name offered for a file of format.
std::string DefaultOutputName(OutputFormat format);

// The format a file name asks for: a workbook when its extension (from the last "." after the
// last "/", dot included) is ".xlsx" in any letter case, else a CSV file.
OutputFormat FormatOfName(std::string_view path);

// Appends format's extension unless the file name's extension is it already, in any letter
// case: "liste.txt" becomes "liste.txt.csv".
std::string WithExtension(std::string path, OutputFormat format);

inline std::string WithCsvExtension(std::string path) {
    return WithExtension(std::move(path), OutputFormat::Csv);
}

}  // namespace kavrin
