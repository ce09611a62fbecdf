#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>

namespace kavrin {

// What stands at a path where a regular file was expected.
enum class FileKind { Regular, Folder, Fifo, Device, Socket, SymbolicLink, Other };

inline FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISLNK(mode)) return FileKind::SymbolicLink;
    return FileKind::Other;
}

// Why a run's part file could not be made, or could not replace the output. Each front end
// words it.
struct PartFileFailure {
    enum class Reason {
        InUse,            // a running run holds the part file (path)
        CannotCreate,     // the part file (path) could not be created (error)
        CannotLock,       // the part file (path) could not be locked (error)
        LinkNotFollowed,  // the output (path) is another user's link in a shared folder (folder)
        TooManyLinks,     // the output (path) leads through too many symbolic links
        NotRegular,       // the output (path) is no regular file (kind)
        PartNotRegular,   // the part file's name (path) is taken by no regular file (kind)
        CannotReplace,    // the part file could not be renamed over the output (path) (error)
    };
    PartFileFailure() = default;
    PartFileFailure(Reason reason, std::string path, int error = 0)
        : reason(reason), path(std::move(path)), error(error) {}

    Reason reason = Reason::CannotCreate;
    std::string path;
    int error = 0;                    // errno, for CannotCreate, CannotLock and CannotReplace
    FileKind kind = FileKind::Other;  // for NotRegular and PartNotRegular
    std::string folder;               // for LinkNotFollowed
};

}  // namespace kavrin
