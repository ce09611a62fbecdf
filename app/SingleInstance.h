#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kavrin {

// A per-user named lock that only one process holds at a time: a lock file in the user's
// runtime folder, held with flock. The system releases it when the process ends, even by a
// crash, so a stale file never locks anybody out.
class SingleInstance {
public:
    // The lock named name, or nothing when another process (or another holder in this one)
    // has it, or the lock file cannot be made safely.
    static std::optional<SingleInstance> Acquire(std::string_view name);
    // The same in the given folder (tests).
    static std::optional<SingleInstance> AcquireIn(const std::filesystem::path& folder,
                                                   std::string_view name);

    // $XDG_RUNTIME_DIR when set and absolute, else a private /tmp/kavrin-<uid> (made with
    // mode 0700 and refused unless it is our own, unshared, real folder); empty when neither.
    static std::filesystem::path RuntimeFolder();

    SingleInstance(SingleInstance&& other) noexcept;
    SingleInstance& operator=(SingleInstance&& other) noexcept;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

private:
    explicit SingleInstance(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace kavrin
