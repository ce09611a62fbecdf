#pragma once

#include <string>

namespace kavrin {

// A command line that cannot be run; message names the bad argument or item.
struct UsageError {
    std::string message;
};

}  // namespace kavrin
