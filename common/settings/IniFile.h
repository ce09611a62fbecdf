#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/SettingsFileRead.h"

namespace kavrin {

// A small profile file: "[Section]" lines followed by "Key=Value" lines. Values are passed
// through as bytes (the file is Shift_JIS; our section and key names are ASCII). The file is
// read once, when the object is made (ReadSettingsFile: only a regular file, and a bounded
// one); a write reads it again first, so that no other writer's change is lost.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    // Whether a file was there when it was read (refused or not).
    bool Exists() const { return exists_; }
    // Why the file there was not read (None when it was, or when there is none). A refused
    // file reads as empty and is never written.
    SettingsFileFault Fault() const { return fault_; }
    int Error() const { return error_; }

    // Section and key names are compared without regard to ASCII letter case; the value is
    // the text after the first "=" on the key's line, without surrounding blanks. The first
    // matching section and key win. defaultValue when either is missing or there is no file.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Writes to the file at once (replacing it whole, see ReplaceFile), creating the file, the
    // section (appended at the end) and the key (after the last line of its section) when missing.
    // Every other line is kept byte for byte; all lines end in CR LF. Returns false when the file
    // cannot be read (ReadSettingsFile refuses it) or written, or when a name or the value would
    // break the line format (line breaks, "=" in a key, "]" in a section). Does not create
    // missing folders.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    void Take(SettingsFileRead read);

    std::filesystem::path path_;
    std::vector<std::string> lines_;
    bool exists_ = false;
    SettingsFileFault fault_ = SettingsFileFault::None;
    int error_ = 0;
};

}  // namespace kavrin
