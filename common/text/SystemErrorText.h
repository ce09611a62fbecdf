#pragma once

#include <string>
#include <system_error>

namespace kavrin {

// The system's reason for an errno value, in the language of this process's message locale and
// always in UTF-8, whatever the character set of its LC_CTYPE. strerror would convert the C
// library's translation to LC_CTYPE's character set, and under the "C" character set that the
// command line keeps every Japanese letter becomes a question mark. Safe on any thread.
std::string SystemErrorText(int error);

// A std::system_error for error whose what() is "what: " and SystemErrorText(error); it still
// compares equal to the std::errc of the same value.
std::system_error SystemError(int error, const std::string& what);

}  // namespace kavrin
