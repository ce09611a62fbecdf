#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "common/UniqueFd.h"

namespace kavrin {

// A per-user named lock that only one process holds at a time: a lock file in the user's
// runtime folder, held with flock. The system releases it when the process ends, even by a
// crash, so a stale file never locks anybody out.
class SingleInstance {
public:
    // What an attempt to take the lock gave: the lock, or why not. A lock held elsewhere is the
    // expected refusal (another copy runs); any other failure comes with its reason.
    struct Attempt;

    // The lock named name in RuntimeFolder().
    static Attempt Acquire(std::string_view name);
    // The same in the given folder (tests).
    static Attempt AcquireIn(const std::filesystem::path& folder, std::string_view name);

    // $XDG_RUNTIME_DIR when set and absolute, else a private /tmp/kavrin-<uid> (made with
    // mode 0700 and refused unless it is our own, unshared, real folder); empty when neither.
    static std::filesystem::path RuntimeFolder();

private:
    // Closing the only descriptor releases the lock; the file stays for the next start.
    explicit SingleInstance(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Why the lock could not be taken, when not because another copy holds it; the window words
// it.
struct LockFailure {
    enum class Step {
        CreateFolder,      // the private folder in /tmp could not be made (error)
        FolderNotPrivate,  // what stands there is no private folder of this user's
        OpenFile,          // the lock file could not be opened or made (error)
        Lock,              // it could not be locked (error)
    };
    Step step = Step::OpenFile;
    std::filesystem::path path;
    int error = 0;
};

struct SingleInstance::Attempt {
    std::optional<SingleInstance> lock;
    bool heldElsewhere = false;          // another process (or another holder in this one) has it
    std::optional<LockFailure> failure;  // otherwise: what could not be done, where and why

    explicit operator bool() const { return lock.has_value(); }
};

}  // namespace kavrin
