/*
 * Takes a per-user named lock by flock on a file in a runtime folder. FindRuntimeFolder picks
 * $XDG_RUNTIME_DIR, or makes and checks a private folder under /tmp. AcquireIn then opens and
 * locks the file. The Attempt it returns carries the lock, the held-elsewhere flag or a
 * LockFailure.
 */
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
    // lstat does not follow a symbolic link, so the path must itself be a directory owned by this
    // user with no group or other permission bits.
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

SingleInstance::Attempt Failed(LockFailure failure) {
    SingleInstance::Attempt attempt;
    attempt.failure = std::move(failure);
    return attempt;
}

struct Folder {
    std::filesystem::path path;  // empty when there is none
    LockFailure failure;         // then: why
};

Folder FindRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        // A relative value is ignored, and the /tmp folder is used instead.
        if (folder.is_absolute()) return {folder, {}};
    }
    // A shared /tmp: someone else may have made the folder first, so check what we got.
    const std::filesystem::path folder = "/tmp/kavrin-" + std::to_string(getuid());
    // EEXIST is accepted because the check below decides whether an existing entry will do.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {{}, {LockFailure::Step::CreateFolder, folder, errno}};
    }
    if (!IsPrivateFolderOfOurs(folder)) {
        return {{}, {LockFailure::Step::FolderNotPrivate, folder, 0}};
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
    if (!fd.Valid()) return Failed({LockFailure::Step::OpenFile, path, errno});
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK instead of waiting; that
    // case is reported as held elsewhere, not as a failure.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            Attempt held;
            held.heldElsewhere = true;
            return held;
        }
        return Failed({LockFailure::Step::Lock, path, error});
    }
    Attempt taken;
    taken.lock = SingleInstance(std::move(fd));
    return taken;
}

}  // namespace kavrin
