#pragma once

#include <filesystem>

namespace kavrin {

// The file a symbolic link names, so that replacing it keeps the link (as editors do); the
// path itself when it is no link or the link cannot be resolved.
inline std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

}  // namespace kavrin
