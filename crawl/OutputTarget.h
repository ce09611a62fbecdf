#pragma once

#include <filesystem>
#include <optional>

#include "crawl/PartFileFailure.h"

namespace kavrin {

// The file a run's output really is: output itself, or where its symbolic links lead when
// the kernel's protected-symlinks rule allows each of them (common/ProtectedSymlinks.h), so
// that replacing the file keeps the link, as editors do. Only a regular file, or no file yet,
// may be at the end; otherwise failure says why (LinkNotFollowed, TooManyLinks, NotRegular).
std::optional<std::filesystem::path> ResolveOutputTarget(const std::filesystem::path& output,
                                                         PartFileFailure& failure);

}  // namespace kavrin
