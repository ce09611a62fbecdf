/*
 * Keeps one file open and rewrites it in place for each page: Create starts a page, Append writes
 * at its running length, Finish trims the file, and Bytes reads the page back. Page length and
 * file length are tracked apart, so bytes left past the page are never read.
 */
#include "common/fetch/ScratchPage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kavrin {

void ScratchPage::Clear() {
    present_ = false;
    size_ = 0;
    error_ = 0;
}

bool ScratchPage::Fail(int error) {
    error_ = error;
    return false;
}

bool ScratchPage::Create() {
    // Repeated calls within one fetch keep the page and its length, so appends continue where they
    // stopped.
    if (present_) return true;
    if (!fd_.Valid()) {
        // Never through a link planted in its place.
        fd_ = UniqueFd(
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd_.Valid()) return Fail(errno);
        fileLength_ = 0;
    }
    present_ = true;
    size_ = 0;
    return true;
}

bool ScratchPage::Append(std::string_view bytes) {
    if (!Create()) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd_.Get(), bytes.data(), bytes.size(), size_);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes would make no progress, so it is reported as a full disk.
        if (written <= 0) return Fail(written < 0 ? errno : ENOSPC);
        size_ += written;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    fileLength_ = std::max(fileLength_, size_);
    return true;
}

void ScratchPage::Discard() {
    present_ = false;
    size_ = 0;
}

bool ScratchPage::Finish() {
    const off_t length = present_ ? size_ : 0;
    // A 4.5 MiB page after a 5 MiB one leaves 0.5 MiB of slack and skips the cut; an absent page
    // skips it only when the file is already empty.
    if (fileLength_ == length || (length > 0 && fileLength_ - length <= kSlackBytes)) return true;
    if (::ftruncate(fd_.Get(), length) != 0) {
        present_ = false;
        return Fail(errno);
    }
    fileLength_ = length;
    return true;
}

void ScratchPage::Remove() {
    Clear();
    if (fd_.Valid()) {
        fd_.Close();
        ::unlink(path_.c_str());
    }
    fileLength_ = 0;
}

std::string ScratchPage::Bytes() const {
    if (!present_ || size_ == 0) return {};
    std::string bytes(static_cast<std::size_t>(size_), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace kavrin
