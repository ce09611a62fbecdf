#include "crawl/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace kavrin {

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t follower) {
    const bool stickyWorldWritable = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !stickyWorldWritable || linkOwner == follower || linkOwner == folderOwner;
}

std::optional<std::filesystem::path> ResolveOutputTarget(const std::filesystem::path& output,
                                                         PartFileFailure& failure) {
    std::filesystem::path path = output;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) return path;
        if (S_ISREG(entry.st_mode)) return path;
        if (!S_ISLNK(entry.st_mode)) {
            failure = {PartFileFailure::Reason::NotRegular, path.string()};
            failure.kind = KindOf(entry.st_mode);
            return std::nullopt;
        }
        const std::filesystem::path folder = FolderOf(path);
        struct stat folderEntry {};
        if (::stat(folder.c_str(), &folderEntry) != 0 ||
            !MayFollowLink(entry.st_uid, folderEntry.st_uid, folderEntry.st_mode, ::geteuid())) {
            failure = {PartFileFailure::Reason::LinkNotFollowed, path.string()};
            failure.folder = folder.string();
            return std::nullopt;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : folder / target;
    }
    failure = {PartFileFailure::Reason::TooManyLinks, output.string()};
    return std::nullopt;
}

}  // namespace kavrin
