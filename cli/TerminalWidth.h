#pragma once

#include "common/text/DisplayWidth.h"

namespace kavrin {

// The width of the terminal behind fd, or 0 when fd is no terminal or does not say.
int TerminalColumns(int fd);

}  // namespace kavrin
