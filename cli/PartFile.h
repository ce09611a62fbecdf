#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/UniqueFd.h"

namespace kavrin {

// Why no part file could be made; RunReport words it.
struct PartFileFailure {
    enum class Reason { InUse, CannotCreate, CannotLock };
    Reason reason = Reason::CannotCreate;
    std::string path;
    int error = 0;  // errno, for CannotCreate and CannotLock
};

// The file a run writes into, "<output>.part" in the output's folder, so that the output is
// replaced only by a run that has rows to put in its place. The part file is locked while
// its object lives; it is removed on destruction unless it has replaced the output.
class PartFile {
public:
    // Creates the part file exclusively. A part file left by a run that has ended (it is not
    // locked) is removed first; one a running run holds is not touched. failure says why there
    // is none.
    static std::optional<PartFile> Create(const std::filesystem::path& output,
                                          PartFileFailure& failure);

    PartFile(PartFile&&) noexcept = default;
    PartFile& operator=(PartFile&&) = delete;
    ~PartFile();

    const std::filesystem::path& Path() const { return part_; }

    // Syncs the part file and renames it over the output, which takes the earlier output's
    // permission bits. Empty on success, else why it failed (the part file then stays).
    std::string ReplaceOutput();

private:
    PartFile(std::filesystem::path output, std::filesystem::path part, UniqueFd fd)
        : output_(std::move(output)), part_(std::move(part)), fd_(std::move(fd)) {}

    std::filesystem::path output_;
    std::filesystem::path part_;
    UniqueFd fd_;
    bool keep_ = false;
};

}  // namespace kavrin
