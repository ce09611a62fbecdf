#pragma once

#include <filesystem>
#include <string>

namespace kavrin {

// kavrin --help: the usage and the settings file in use (settingsFile; empty when no home folder
// is known), in Japanese or English (common/text/UserLanguage.h decides, as for kavrin-crawl).
std::string WindowHelpText(bool japanese, const std::filesystem::path& settingsFile);

}  // namespace kavrin
