/*
 * Finds and opens the record folder of each output. RecordsHome picks a state folder:
 * XDG_STATE_HOME when it is absolute, else ~/.local/state. Each output gets a folder there, named
 * from the last part of its identity plus a hash of the whole identity. OpenIn makes the folders
 * above home, then opens home and the output's folder through descriptors. It checks that each is
 * a real folder owned by the effective user with no group or other permission bits, and takes a
 * non-blocking exclusive flock on the output's folder. Later file calls go through that descriptor
 * with *at calls that refuse links and non-regular files.
 */
#include "crawl/record/RecordFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/settings/SettingsLocation.h"

namespace kavrin {

namespace {

constexpr std::string_view kFolderName = "kavrin";
// Leaves room for the hash within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameBytes = 200;
constexpr int kHashDigits = 12;

std::uint64_t Fnv1a(std::string_view bytes) {
    // These are the 64-bit FNV-1a offset basis and prime; each byte is XORed in, then multiplied.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return hash;
}

// Makes the missing folders of path, each private.
bool MakeFolders(const std::filesystem::path& path, int& error) {
    std::filesystem::path made;
    // Walks the path one component at a time, starting from the root for an absolute path.
    for (const auto& part : path) {
        made /= part;
        // EEXIST is accepted even when a file stands there; opening the folder later fails on it.
        // Folders that already exist keep their modes.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    return true;
}

// Opens (making it when missing) the folder name in parent, and checks that it is a folder
// of ours that no one else may enter.
UniqueFd OpenPrivateFolder(int parent, const std::filesystem::path& path,
                           RecordFolderProblem& problem) {
    const std::string name = path.filename().string();
    // An existing entry is accepted here and checked below through the opened descriptor.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = {RecordFolderProblem::Reason::CannotCreate, path.string(), errno};
        return {};
    }
    // O_NOFOLLOW makes a link at the name fail with ELOOP instead of being followed, and
    // O_DIRECTORY makes a file fail with ENOTDIR.
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) {
        const bool other = errno == ENOTDIR || errno == ELOOP;
        problem = {other ? RecordFolderProblem::Reason::NotAFolder
                         : RecordFolderProblem::Reason::CannotCreate,
                   path.string(), errno};
        return {};
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        problem = {RecordFolderProblem::Reason::CannotCreate, path.string(), errno};
        return {};
    }
    if (status.st_uid != ::geteuid()) {
        problem = {RecordFolderProblem::Reason::NotOurs, path.string(), 0};
        return {};
    }
    // Any group or other permission bit (077) is refused.
    if ((status.st_mode & 077) != 0) {
        problem = {RecordFolderProblem::Reason::NotPrivate, path.string(), 0};
        return {};
    }
    return fd;
}

// A regular file of the folder, opened without following a link and without blocking on a
// FIFO; EINVAL when something else stands there.
UniqueFd OpenRegular(int folder, std::string_view name, int flags, int& error) {
    UniqueFd fd(
        ::openat(folder, std::string(name).c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        // A link refused by O_NOFOLLOW is reported as EINVAL, the same as any other non-regular
        // file.
        error = errno == ELOOP ? EINVAL : errno;
        return {};
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = EINVAL;
        return {};
    }
    return fd;
}

}  // namespace

std::filesystem::path RecordsHome() {
    // An empty or relative XDG_STATE_HOME is ignored and the home default is used.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        const std::filesystem::path stateHome(xdg);
        if (stateHome.is_absolute()) return stateHome / kFolderName;
    }
    const auto home = UserHome();
    // An empty result is what Open reports as NoHome.
    if (home.empty()) return {};
    return home / ".local" / "state" / kFolderName;
}

std::string OutputIdentity(const std::filesystem::path& output) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(output, error);
    if (error) return output.string();
    // Only the parent is made canonical, so the output need not exist yet and a link standing at
    // its own name is not resolved.
    const auto folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
    if (error) return absolute.lexically_normal().string();
    return (folder / absolute.filename()).string();
}

std::string RecordFolderName(std::string_view outputIdentity) {
    const std::size_t slash = outputIdentity.rfind('/');
    std::string name(slash == std::string_view::npos ? outputIdentity
                                                     : outputIdentity.substr(slash + 1));
    // Long names are cut to kMaxNameBytes so the hash still fits within a file name.
    if (name.size() > kMaxNameBytes) {
        // Backs up over continuation bytes (10xxxxxx): if name[200] continues a character, cut
        // moves back to that character's lead byte, so the whole character is dropped.
        std::size_t cut = kMaxNameBytes;
        // Not inside a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    // A name that is empty or is a folder reference is replaced so the result is a plain file
    // name.
    if (name.empty() || name == "." || name == "..") name = "output";
    // The top 48 bits of the hash become 12 zero-padded hex digits after a hyphen, 13 characters
    // that fit the buffer.
    char hash[32];
    std::snprintf(hash, sizeof hash, "-%0*llx", kHashDigits,
                  static_cast<unsigned long long>(Fnv1a(outputIdentity) >> (64 - 4 * kHashDigits)));
    return name + hash;
}

std::optional<RecordFolder> RecordFolder::Open(std::string_view outputIdentity,
                                               RecordFolderProblem& problem) {
    const auto home = RecordsHome();
    if (home.empty()) {
        problem = {RecordFolderProblem::Reason::NoHome, {}, 0};
        return std::nullopt;
    }
    return OpenIn(home, outputIdentity, problem);
}

std::optional<RecordFolder> RecordFolder::OpenIn(const std::filesystem::path& home,
                                                 std::string_view outputIdentity,
                                                 RecordFolderProblem& problem) {
    // The folders above home are the user's own choice (a link among them is theirs to make).
    int error = 0;
    // The folders above home are made with mode 0700 where missing, but their owner and modes are
    // not checked.
    const auto above = home.parent_path();
    if (!MakeFolders(above, error)) {
        problem = {RecordFolderProblem::Reason::CannotCreate, above.string(), error};
        return std::nullopt;
    }
    // Opened without O_NOFOLLOW, so links on the way to home are followed.
    const UniqueFd aboveFd(::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!aboveFd.Valid()) {
        problem = {RecordFolderProblem::Reason::CannotCreate, above.string(), errno};
        return std::nullopt;
    }
    const UniqueFd homeFd = OpenPrivateFolder(aboveFd.Get(), home, problem);
    if (!homeFd.Valid()) return std::nullopt;
    const auto path = home / RecordFolderName(outputIdentity);
    UniqueFd fd = OpenPrivateFolder(homeFd.Get(), path, problem);
    if (!fd.Valid()) return std::nullopt;
    // The lock lasts as long as the folder's descriptor; LOCK_NB makes a second process get InUse
    // instead of waiting.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        problem = {errno == EWOULDBLOCK ? RecordFolderProblem::Reason::InUse
                                        : RecordFolderProblem::Reason::CannotCreate,
                   path.string(), errno};
        return std::nullopt;
    }
    return RecordFolder(path, std::move(fd));
}

UniqueFd RecordFolder::OpenForReading(std::string_view name, int& error) const {
    return OpenRegular(fd_.Get(), name, O_RDONLY, error);
}

UniqueFd RecordFolder::CreateFile(std::string_view name, int& error) const {
    const std::string file(name);
    // Whatever stands at the name is unlinked first, so the exclusive create below makes a new
    // file instead of opening a stale one or a link.
    if (::unlinkat(fd_.Get(), file.c_str(), 0) != 0 && errno != ENOENT) {
        error = errno;
        return {};
    }
    // O_EXCL with O_NOFOLLOW fails if anything reappears at the name in between; the new file is
    // private (0600).
    UniqueFd fd(::openat(fd_.Get(), file.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid()) error = errno;
    return fd;
}

UniqueFd RecordFolder::OpenForWriting(std::string_view name, int& error) const {
    return OpenRegular(fd_.Get(), name, O_WRONLY, error);
}

bool RecordFolder::Exists(std::string_view name) const {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes a link at the name count as existing.
    return ::fstatat(fd_.Get(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool RecordFolder::Rename(std::string_view from, std::string_view to, int& error) const {
    // renameat replaces the target; the folder is then synced so the rename survives a crash.
    if (::renameat(fd_.Get(), std::string(from).c_str(), fd_.Get(), std::string(to).c_str()) != 0 ||
        ::fsync(fd_.Get()) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// Failures, including a missing file, are ignored.
void RecordFolder::Remove(std::string_view name) const {
    ::unlinkat(fd_.Get(), std::string(name).c_str(), 0);
}

}  // namespace kavrin
