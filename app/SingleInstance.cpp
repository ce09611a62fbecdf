#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace kavrin {

namespace {

bool IsPrivateFolderOfOurs(const std::filesystem::path& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path SingleInstance::RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (folder.is_absolute()) return folder;
    }
    // A shared /tmp: someone else may have made the folder first, so check what we got.
    const std::filesystem::path folder = "/tmp/kavrin-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolderOfOurs(folder) ? folder : std::filesystem::path{};
}

std::optional<SingleInstance> SingleInstance::Acquire(std::string_view name) {
    const auto folder = RuntimeFolder();
    if (folder.empty()) return std::nullopt;
    return AcquireIn(folder, name);
}

std::optional<SingleInstance> SingleInstance::AcquireIn(const std::filesystem::path& folder,
                                                        std::string_view name) {
    const auto path = folder / (std::string(name) + ".lock");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::nullopt;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return std::nullopt;
    }
    return SingleInstance(fd);
}

SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SingleInstance& SingleInstance::operator=(SingleInstance&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SingleInstance::~SingleInstance() {
    // Closing the only descriptor releases the lock; the file stays for the next start.
    if (fd_ >= 0) close(fd_);
}

}  // namespace kavrin
