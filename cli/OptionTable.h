#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "cli/CliOptions.h"

namespace kavrin {

// What the shell's completion offers for an option's value.
enum class ValueCompletion {
    None,         // free text (an address, a number) or a flag without value
    Prefectures,  // all, the codes 1-47 and the window's prefecture names
    Categories,   // all, the positions 1-16 and the window's category names
    Files,        // file names
    Words,        // the row's words
};

// One option of kavrin-crawl. The help is printed from these rows and the command line is parsed
// with them; the test beside them checks that --help, both man pages and the bash completion
// name every row. A new option is one row here and its handling.
struct OptionRow {
    std::string_view name;            // "--area"
    std::string_view shortName = {};  // "-q", or empty
    const char* argument = nullptr;   // the value's name in the help (N_); none: a flag
    const char* help = "";            // its help (N_): lines parted by "\n", 60 columns each
    ValueCompletion completion = ValueCompletion::None;
    std::span<const std::string_view> words = {};  // with Words: every value it takes
    // Puts the value (empty for a flag) into options, or says why it cannot.
    std::optional<UsageError> (*apply)(std::string_view value, CliOptions& options) = nullptr;

    bool TakesValue() const { return argument != nullptr; }
};

// Every option, in the order the help lists them.
std::span<const OptionRow> OptionTable();

// The row for a long or short option name ("--area", "-q"); nullptr for none.
const OptionRow* FindOption(std::string_view name);

}  // namespace kavrin
