#include "common/ProtectedSymlinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace kavrin {

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

}  // namespace

bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t follower) {
    const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !shared || linkOwner == follower || linkOwner == folderOwner;
}

LinkWalk FollowProtectedLinks(std::filesystem::path path) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {path, {}, {}, false};
        const auto folder = path.has_parent_path() ? path.parent_path() : ".";
        struct stat holder {};
        // A folder that cannot be looked at gives no reason to trust its link.
        if (stat(folder.c_str(), &holder) != 0 ||
            !MayFollowLink(link.st_uid, holder.st_uid, holder.st_mode, geteuid())) {
            return {path, path, folder, false};
        }
        std::error_code error;
        const auto target = std::filesystem::read_symlink(path, error);
        if (error) return {path, {}, {}, false};
        path = target.is_absolute() ? target : folder / target;
    }
    return {path, {}, {}, true};
}

}  // namespace kavrin
