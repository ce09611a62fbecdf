#include "crawl/OutputTarget.h"

#include <sys/stat.h>

#include "common/ProtectedSymlinks.h"

namespace kavrin {

std::optional<std::filesystem::path> ResolveOutputTarget(const std::filesystem::path& output,
                                                         PartFileFailure& failure) {
    const LinkWalk walk = FollowProtectedLinks(output);
    if (walk.refusedLink) {
        failure = {PartFileFailure::Reason::LinkNotFollowed, walk.refusedLink->string()};
        failure.folder = walk.refusedIn.string();
        return std::nullopt;
    }
    if (walk.tooMany) {
        failure = {PartFileFailure::Reason::TooManyLinks, output.string()};
        return std::nullopt;
    }
    struct stat entry {};
    // A path that cannot be looked at is left for the creation of the part file to report.
    if (::lstat(walk.end.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return walk.end;
    failure = {PartFileFailure::Reason::NotRegular, walk.end.string()};
    failure.kind = KindOf(entry.st_mode);
    return std::nullopt;
}

}  // namespace kavrin
