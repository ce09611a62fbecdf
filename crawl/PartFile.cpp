#include "crawl/PartFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "crawl/OutputTarget.h"

namespace kavrin {

namespace {

// A CSV file is no program: whatever bits the earlier output had, the part file gets at most
// read and write bits.
constexpr mode_t kDataFileBits = 0666;

UniqueFd CreateExclusively(const std::filesystem::path& part) {
    return UniqueFd(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kDataFileBits));
}

bool Lock(const UniqueFd& fd) {
    return fd.Valid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PartFileFailure NotRegular(PartFileFailure::Reason reason, const std::filesystem::path& path,
                           mode_t mode) {
    PartFileFailure failure{reason, path.string()};
    failure.kind = KindOf(mode);
    return failure;
}

// Removes a part file left by a run that has ended. False, with failure set, when a running
// run holds it or its name is taken by anything but a regular file. Only a regular file is
// ever opened, and without waiting, so a FIFO planted there cannot hang the run.
bool RemoveLeftover(const std::filesystem::path& part, PartFileFailure& failure) {
    // Gone meanwhile is as good as removed; any other reason it cannot be looked at is told.
    const auto unreachable = [&] {
        if (errno == ENOENT) return true;
        failure = {PartFileFailure::Reason::CannotCreate, part.string(), errno};
        return false;
    };
    struct stat named {};
    if (::lstat(part.c_str(), &named) != 0) return unreachable();
    if (!S_ISREG(named.st_mode)) {
        failure = NotRegular(PartFileFailure::Reason::PartNotRegular, part, named.st_mode);
        return false;
    }
    const UniqueFd leftover(::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!leftover.Valid()) return unreachable();
    struct stat opened {};
    if (::fstat(leftover.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        failure = NotRegular(PartFileFailure::Reason::PartNotRegular, part, opened.st_mode);
        return false;
    }
    if (!Lock(leftover)) {
        failure = {PartFileFailure::Reason::InUse, part.string()};
        return false;
    }
    // Only the file we hold: another run may have put a new one in its place meanwhile.
    struct stat now {};
    if (::lstat(part.c_str(), &now) == 0 && SameFile(opened, now)) ::unlink(part.c_str());
    return true;
}

}  // namespace

std::optional<PartFile> PartFile::Create(const std::filesystem::path& output,
                                         PartFileFailure& failure) {
    const auto target = ResolveOutputTarget(output, failure);
    if (!target) return std::nullopt;
    auto part = *target;
    part += ".part";
    UniqueFd fd = CreateExclusively(part);
    if (!fd.Valid() && errno == EEXIST) {
        if (!RemoveLeftover(part, failure)) return std::nullopt;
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
    return PartFile(*target, std::move(part), std::move(fd));
}

PartFile::~PartFile() {
    if (!keep_ && fd_.Valid()) ::unlink(part_.c_str());
}

std::optional<PartFileFailure> PartFile::ReplaceOutput() {
    // From here the part file is never removed: renamed, it is the output; not, it holds the rows.
    keep_ = true;
    struct stat earlier {};
    if (::lstat(output_.c_str(), &earlier) == 0) {
        // Something else took the output's place during the run: it is not replaced.
        if (!S_ISREG(earlier.st_mode)) {
            return NotRegular(PartFileFailure::Reason::NotRegular, output_, earlier.st_mode);
        }
        ::fchmod(fd_.Get(), earlier.st_mode & kDataFileBits);
    }
    if (::fsync(fd_.Get()) != 0 || std::rename(part_.c_str(), output_.c_str()) != 0) {
        return PartFileFailure{PartFileFailure::Reason::CannotReplace, output_.string(), errno};
    }
    return std::nullopt;
}

}  // namespace kavrin
