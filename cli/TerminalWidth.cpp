#include "cli/TerminalWidth.h"

#include <sys/ioctl.h>

namespace kavrin {

int TerminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace kavrin
