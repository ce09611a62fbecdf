#pragma once

#include <string>
#include <string_view>

namespace kavrin {

class IniFile;

// Key in section kConfigSection (SiteRoot.h): the folder of the last CSV file the window saved,
// where its save dialog opens next time.
inline constexpr std::string_view kLastFolderKey = "LastFolder";

// The remembered folder as a UTF-8 path; empty when none is remembered.
std::string ReadLastFolder(const IniFile& settings);

// Remembers utf8Folder (the file is Shift_JIS). False, and nothing written, when the folder
// would not read back as the same path: a character Shift_JIS cannot hold, bytes that are no
// UTF-8, or blanks at either end (the reader trims them); or when the write fails.
bool WriteLastFolder(IniFile& settings, std::string_view utf8Folder);

}  // namespace kavrin
