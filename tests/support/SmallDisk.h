#pragma once

// SmallDisk: a tmpfs of a few kilobytes mounted on a fresh folder for one test, so that writes
// fail as on a full disk (ENOSPC). Mounting takes root (or CAP_SYS_ADMIN); where it is refused,
// Mounted() is false and the test skips. The destructor unmounts it and removes the folder.
//
//   kavrin::test::SmallDisk disk;
//   if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
//   ... disk.Path() / "file" ...

#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace kavrin::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::string& size = "8k") {
        const std::string options = "size=" + size + ",mode=1777";
        mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs",
                           MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    bool mounted_ = false;
};

}  // namespace kavrin::test
