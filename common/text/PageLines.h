#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

// Splits page bytes into raw lines: a line ends at CR LF, a lone LF or a lone CR; a last
// line without a line end counts; a line end at the very end adds no empty line.
std::vector<std::string> SplitPageLines(std::string_view bytes);

// The page file read back as raw lines; none when the file does not exist or is empty.
std::vector<std::string> LoadPageLines(const std::filesystem::path& path);

}  // namespace kavrin
