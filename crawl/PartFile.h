#pragma once

#include <filesystem>
#include <optional>

#include "common/UniqueFd.h"
#include "crawl/PartFileFailure.h"

namespace kavrin {

// The file a run writes into, "<output>.part" beside the file the output really is
// (ResolveOutputTarget), so that the output is replaced only by a run that has rows to put in
// its place. The part file is locked while its object lives; it is removed on destruction
// unless ReplaceOutput has been called. It never has execute bits: it is made with the mode a
// new file gets (0666 less the umask) and takes the earlier output's read and write bits.
class PartFile {
public:
    // Creates the part file exclusively. A part file left by a run that has ended (a regular
    // file nobody locks) is removed first; one a running run holds is not touched, and
    // anything else under its name (a link, a FIFO, a device, a folder) is neither opened nor
    // removed. Nothing here blocks: no FIFO or device is ever opened. failure says why there
    // is none.
    static std::optional<PartFile> Create(const std::filesystem::path& output,
                                          PartFileFailure& failure);

    PartFile(PartFile&&) noexcept = default;
    PartFile& operator=(PartFile&&) = delete;
    ~PartFile();

    const std::filesystem::path& Path() const { return part_; }

    // Syncs the part file and renames it over the output, when the output is still a regular
    // file or absent. On failure the part file stays, holding the rows, and the failure says
    // why (NotRegular or CannotReplace).
    std::optional<PartFileFailure> ReplaceOutput();

private:
    PartFile(std::filesystem::path output, std::filesystem::path part, UniqueFd fd)
        : output_(std::move(output)), part_(std::move(part)), fd_(std::move(fd)) {}

    std::filesystem::path output_;
    std::filesystem::path part_;
    UniqueFd fd_;
    bool keep_ = false;
};

}  // namespace kavrin
