#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawl/CsvEncoding.h"
#include "crawl/PartFileFailure.h"
#include "crawl/changes/Change.h"

namespace kavrin {

// "<stem>_変更.csv" beside the output: venues.csv gives venues_変更.csv.
std::filesystem::path ChangesFilePath(const std::filesystem::path& output);

// The titles of a changes list (UTF-8): "区分","式場コード","式場名称","エリア","項目",
// "変更前","変更後".
inline constexpr std::size_t kChangeColumnCount = 7;
extern const std::array<std::string_view, kChangeColumnCount> kChangeColumnTitles;

// One change as the line of a changes list: its kind and column title as words in the
// encoding given, its values as they are (already as the output shows them).
std::array<std::string, kChangeColumnCount> ChangeCells(const Change& change, CsvEncoding words);

// The changes file's bytes, in the output's encoding and format: a byte-order mark in UTF-8,
// the header "区分","式場コード","式場名称","エリア","項目","変更前","変更後", then one line
// per change, every field quoted, every line ended by CR LF.
std::string ChangesFileText(const std::vector<Change>& changes, CsvEncoding encoding);

// Removes the changes file at path left by an earlier run: only a regular file of the user's,
// never what a link points to. Nothing else there is touched.
void RemoveChangesFile(const std::filesystem::path& path);

// Writes text as the changes file at path, through a part file renamed over it under the
// output's rules (PartFile); none on success, else why it could not (the earlier file then
// stays).
std::optional<PartFileFailure> WriteChangesFile(const std::filesystem::path& path,
                                                std::string_view text);

}  // namespace kavrin
