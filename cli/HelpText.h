#pragma once

#include <string>

namespace kavrin {

// Lines of the help are at most this many terminal columns, so that an 80-column terminal shows
// them without wrapping.
inline constexpr int kHelpColumns = 80;

// The --help text, in the message language: the usage and the options from the option table
// (OptionTable.h), then the exit statuses.
std::string UsageText();

}  // namespace kavrin
