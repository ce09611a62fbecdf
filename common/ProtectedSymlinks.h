#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace kavrin {

// The kernel's protected-symlinks rule, kept whether or not the system turns it on: a symbolic
// link in a sticky world-writable folder (like /tmp) is followed only when it is ours or the
// folder owner's, so that a link another user planted there never chooses which file we read
// or replace. Looks at path and every link it leads through; true for anything that is no
// link (a missing path included) and for a loop, which the open itself refuses.
inline bool MayFollowLinks(std::filesystem::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        const auto folder = path.has_parent_path() ? path.parent_path() : ".";
        struct stat holder {};
        if (stat(folder.c_str(), &holder) != 0) return false;
        const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
        if (shared && link.st_uid != geteuid() && link.st_uid != holder.st_uid) return false;
        std::error_code error;
        const auto target = std::filesystem::read_symlink(path, error);
        if (error) return true;
        path = target.is_absolute() ? target : folder / target;
    }
    return true;
}

}  // namespace kavrin
