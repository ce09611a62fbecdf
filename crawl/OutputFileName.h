#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// The name the save dialog and the command line offer for the CSV file (UTF-8).
inline constexpr std::string_view kDefaultOutputName = "カヴリン結婚式場一覧.csv";

// Appends ".csv" unless the file name's extension (from the last "." after the last "/",
// dot included) is ".csv" in any letter case: "liste.txt" becomes "liste.txt.csv".
std::string WithCsvExtension(std::string path);

}  // namespace kavrin
