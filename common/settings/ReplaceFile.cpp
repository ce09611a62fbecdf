#include "common/settings/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "common/FollowLinks.h"
#include "common/UniqueFd.h"

namespace kavrin {

namespace {

std::string UniqueSuffix() {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digit(0, 35);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        const unsigned d = digit(entropy);
        suffix += static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
    }
    return suffix;
}

// A new file beside the target under a name nobody else has (O_EXCL makes it ours alone),
// removed on every path except a successful rename. The mode goes through the umask like any
// create.
class PendingFile {
public:
    PendingFile(const std::filesystem::path& target, mode_t mode) {
        for (int attempt = 0; attempt < 100 && !fd_.Valid(); ++attempt) {
            auto name = target;
            name += ".tmp-" + UniqueSuffix();
            fd_ = UniqueFd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.Valid()) {
                path_ = std::move(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        fd_.Close();
        if (!path_.empty()) unlink(path_.c_str());
    }

    bool Valid() const { return fd_.Valid(); }
    int Fd() const { return fd_.Get(); }
    bool CloseFd() { return fd_.Close(); }
    bool RenameTo(const std::filesystem::path& target) {
        if (rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    UniqueFd fd_;
    std::filesystem::path path_;
};

// Makes the rename itself durable; a folder that cannot be opened or synced (some network
// file systems) does not undo a replacement that has already happened.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.Get());
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& path, std::string_view content) {
    const auto target = FollowLinks(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return false;
    // A file the user made read-only stays as it is, although its folder would allow a rename.
    if (exists && (!S_ISREG(existing.st_mode) || access(target.c_str(), W_OK) != 0)) return false;
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666;

    PendingFile pending(target, mode);
    if (!pending.Valid()) return false;
    // The umask may have taken bits the old file had.
    if (exists && fchmod(pending.Fd(), mode) != 0) return false;
    if (!WriteAll(pending.Fd(), content) || fsync(pending.Fd()) != 0 || !pending.CloseFd()) {
        return false;
    }
    if (!pending.RenameTo(target)) return false;
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace kavrin
