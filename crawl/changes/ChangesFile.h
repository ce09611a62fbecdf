#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crawl/CsvEncoding.h"
#include "crawl/PartFileFailure.h"
#include "crawl/changes/Change.h"

namespace kavrin {

// "<stem>_変更.csv" beside the output: venues.csv gives venues_変更.csv.
std::filesystem::path ChangesFilePath(const std::filesystem::path& output);

// The changes file's bytes, in the output's encoding and format: a byte-order mark in UTF-8,
// the header "区分","式場コード","式場名称","エリア","項目","変更前","変更後", then one line
// per change, every field quoted, every line ended by CR LF.
std::string ChangesFileText(const std::vector<Change>& changes, CsvEncoding encoding);

// Writes text as the changes file at path, through a part file renamed over it under the
// output's rules (PartFile); none on success, else why it could not (the earlier file then
// stays).
std::optional<PartFileFailure> WriteChangesFile(const std::filesystem::path& path,
                                                std::string_view text);

}  // namespace kavrin
