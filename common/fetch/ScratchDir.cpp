/*
 * Creates a fresh folder under $TMPDIR, or /tmp when that is unset or empty, builds file paths
 * inside it, and deletes it with its contents when destroyed.
 */
#include "common/fetch/ScratchDir.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

std::filesystem::path TempRoot() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && *tmpdir != '\0') {
        return tmpdir;
    }
    return "/tmp";
}

}  // namespace

ScratchDir::ScratchDir() {
    const std::string pattern = (TempRoot() / "kavrin-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp creates the folder with mode 0700.
    if (::mkdtemp(buffer.data()) == nullptr) {
        const int error = errno;  // before TempRoot() may change it
        throw SystemError(error, "cannot create a scratch folder under " + TempRoot().string());
    }
    path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps a removal failure from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::FilePath(std::string_view name) const {
    return (path_ / name).string();
}

}  // namespace kavrin
