#include "common/settings/SiteRoot.h"

#include "common/settings/IniFile.h"

namespace kavrin {

std::string ReadSiteRoot(const IniFile& settings) {
    // ReadString already drops blanks around the value.
    auto value = settings.ReadString(kConfigSection, kSiteRootKey, "");
    if (value.empty()) return std::string(kDefaultSiteRoot);
    return value;
}

}  // namespace kavrin
