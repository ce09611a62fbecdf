#include "cli/PartFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "common/FollowLinks.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

UniqueFd CreateExclusively(const std::filesystem::path& part) {
    return UniqueFd(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool Lock(const UniqueFd& fd) {
    return fd.Valid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Removes a part file no running run holds. False when one holds it.
bool RemoveLeftover(const std::filesystem::path& part) {
    const UniqueFd leftover(::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!leftover.Valid()) return errno == ENOENT;
    if (!Lock(leftover)) return false;
    // Only the file we hold: another run may have put a new one in its place meanwhile.
    if (SameFile(leftover.Get(), part)) ::unlink(part.c_str());
    return true;
}

}  // namespace

std::optional<PartFile> PartFile::Create(const std::filesystem::path& output,
                                         PartFileFailure& failure) {
    const auto target = FollowLinks(output);
    auto part = target;
    part += ".part";
    UniqueFd fd = CreateExclusively(part);
    if (!fd.Valid() && errno == EEXIST) {
        if (!RemoveLeftover(part)) {
            failure = {PartFileFailure::Reason::InUse, part.string(), 0};
            return std::nullopt;
        }
        fd = CreateExclusively(part);
    }
    if (!fd.Valid()) {
        failure = {PartFileFailure::Reason::CannotCreate, part.string(), errno};
        return std::nullopt;
    }
    if (!Lock(fd)) {
        failure = {PartFileFailure::Reason::CannotLock, part.string(), errno};
        ::unlink(part.c_str());
        return std::nullopt;
    }
    return PartFile(target, std::move(part), std::move(fd));
}

PartFile::~PartFile() {
    if (!keep_ && fd_.Valid()) ::unlink(part_.c_str());
}

std::string PartFile::ReplaceOutput() {
    struct stat earlier {};
    if (::stat(output_.c_str(), &earlier) == 0) ::fchmod(fd_.Get(), earlier.st_mode & 07777);
    // From here the part file is never removed: renamed, it is the output; not, it holds the rows.
    keep_ = true;
    if (::fsync(fd_.Get()) != 0 || std::rename(part_.c_str(), output_.c_str()) != 0) {
        return SystemErrorText(errno);
    }
    return {};
}

}  // namespace kavrin
