#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace kavrin {

// The kernel's protected-symlinks rule, kept whether or not the system turns it on: a symbolic
// link in a sticky world-writable folder (like /tmp) is followed only when it is ours or the
// folder owner's, so that a link another user planted there never chooses which file we read
// or replace.
bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t follower);

// Where path's symbolic links lead when each is followed only as MayFollowLink allows.
struct LinkWalk {
    // The file at the end: path itself when it is no link (or is missing), else where its links
    // lead; the refused link when one was refused.
    std::filesystem::path end;
    // The link the rule refused, and the folder it lies in.
    std::optional<std::filesystem::path> refusedLink;
    std::filesystem::path refusedIn;
    // The links went round in a loop, or on for longer than the kernel follows them.
    bool tooMany = false;
};
LinkWalk FollowProtectedLinks(std::filesystem::path path);

// Whether path and every link it leads through may be followed; true for anything that is no
// link (a missing path included) and for a loop, which the open itself refuses.
inline bool MayFollowLinks(const std::filesystem::path& path) {
    return !FollowProtectedLinks(path).refusedLink;
}

}  // namespace kavrin
