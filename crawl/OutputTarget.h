#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "crawl/PartFileFailure.h"

namespace kavrin {

// Whether a symbolic link may be followed, by the kernel's protected-symlinks rule
// (fs.protected_symlinks): always outside a folder that is world-writable and sticky (such
// as /tmp); inside one only when the link belongs to the follower or to the folder's owner,
// since anyone else may have planted it to choose which of the follower's files is written.
bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t follower);

// The file a run's output really is: output itself, or where its symbolic links lead when
// MayFollowLink allows each of them (so that replacing the file keeps the link, as editors
// do). Only a regular file, or no file yet, may be at the end; otherwise failure says why
// (NotRegular, LinkNotFollowed, TooManyLinks). A path that cannot be looked at is returned as
// it is, for the creation of the part file to report.
std::optional<std::filesystem::path> ResolveOutputTarget(const std::filesystem::path& output,
                                                         PartFileFailure& failure);

}  // namespace kavrin
