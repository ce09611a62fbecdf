#include "common/settings/SettingsFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/ProtectedSymlinks.h"
#include "common/UniqueFd.h"

namespace kavrin {

namespace {

SettingsFileRead Refused(SettingsFileFault fault, int error = 0) {
    SettingsFileRead read;
    read.exists = true;
    read.fault = fault;
    read.error = error;
    return read;
}

SettingsFileFault FaultOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return SettingsFileFault::Folder;
    if (!S_ISREG(status.st_mode)) return SettingsFileFault::NotRegularFile;
    if (static_cast<std::size_t>(status.st_size) > kMaxSettingsFileBytes) {
        return SettingsFileFault::TooLarge;
    }
    return SettingsFileFault::None;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
    if (!MayFollowLinks(path)) return Refused(SettingsFileFault::ForeignLink);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Refused(SettingsFileFault::ReadFailed, errno);
    }
    // Looked at before the open: opening a device may already do something.
    if (const auto fault = FaultOf(status); fault != SettingsFileFault::None) return Refused(fault);

    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return Refused(SettingsFileFault::ReadFailed, errno);
    // And again on what was opened: the name may have been given to something else meanwhile.
    if (fstat(fd.Get(), &status) != 0) return Refused(SettingsFileFault::ReadFailed, errno);
    if (const auto fault = FaultOf(status); fault != SettingsFileFault::None) return Refused(fault);

    SettingsFileRead read;
    read.exists = true;
    // One byte more than the bound tells a file that grew past it since fstat.
    char buffer[16384];
    while (read.bytes.size() <= kMaxSettingsFileBytes) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refused(SettingsFileFault::ReadFailed, errno);
        if (got == 0) return read;
        read.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return Refused(SettingsFileFault::TooLarge);
}

}  // namespace kavrin
