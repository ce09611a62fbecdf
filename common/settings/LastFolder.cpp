#include "common/settings/LastFolder.h"

#include "common/settings/IniFile.h"
#include "common/settings/SiteRoot.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string ReadLastFolder(const IniFile& settings) {
    return AnsiToUtf8(settings.ReadString(kConfigSection, kLastFolderKey, ""));
}

bool WriteLastFolder(IniFile& settings, std::string_view utf8Folder) {
    if (utf8Folder.empty() || IsBlank(utf8Folder.front()) || IsBlank(utf8Folder.back())) {
        return false;
    }
    // A folder that cannot be stored as it is would send the dialog somewhere else.
    const std::string stored = Utf8ToAnsi(utf8Folder);
    if (AnsiToUtf8(stored) != utf8Folder) return false;
    return settings.WriteString(kConfigSection, kLastFolderKey, stored);
}

}  // namespace kavrin
