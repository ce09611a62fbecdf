#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrin {

// A private folder for one run's scratch files: made with mkdtemp under $TMPDIR (or /tmp)
// with mode 0700, so an installed, read-only or shared program folder never matters and no
// other user can read or plant the page file. The destructor removes the folder and all it
// holds. Throws std::system_error when the folder cannot be made.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file named name inside the folder, as a string for the file APIs.
    std::string FilePath(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace kavrin
