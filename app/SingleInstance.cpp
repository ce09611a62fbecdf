#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace kavrin {

namespace {

bool IsPrivateFolderOfOurs(const std::filesystem::path& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The failure text: what was tried, on which path, and the system's reason.
std::string Failure(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::generic_category().message(error);
}

SingleInstance::Attempt Failed(std::string text) {
    SingleInstance::Attempt attempt;
    attempt.failure = std::move(text);
    return attempt;
}

struct Folder {
    std::filesystem::path path;  // empty when there is none
    std::string failure;         // then: why
};

Folder FindRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (folder.is_absolute()) return {folder, {}};
    }
    // A shared /tmp: someone else may have made the folder first, so check what we got.
    const std::filesystem::path folder = "/tmp/kavrin-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {{}, Failure("cannot create folder", folder, errno)};
    }
    if (!IsPrivateFolderOfOurs(folder)) {
        return {{}, "folder " + folder.string() + " is not a private folder of this user"};
    }
    return {folder, {}};
}

}  // namespace

std::filesystem::path SingleInstance::RuntimeFolder() {
    return FindRuntimeFolder().path;
}

SingleInstance::Attempt SingleInstance::Acquire(std::string_view name) {
    const auto folder = FindRuntimeFolder();
    if (folder.path.empty()) return Failed(folder.failure);
    return AcquireIn(folder.path, name);
}

SingleInstance::Attempt SingleInstance::AcquireIn(const std::filesystem::path& folder,
                                                  std::string_view name) {
    const auto path = folder / (std::string(name) + ".lock");
    // O_NOFOLLOW: a lock file planted as a link would let others decide what we open.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) return Failed(Failure("cannot open lock file", path, errno));
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            Attempt held;
            held.heldElsewhere = true;
            return held;
        }
        return Failed(Failure("cannot lock", path, error));
    }
    Attempt taken;
    taken.lock = SingleInstance(std::move(fd));
    return taken;
}

}  // namespace kavrin
