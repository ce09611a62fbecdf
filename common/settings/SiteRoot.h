#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// The site's scheme and host when no setting names it: a reserved name that never resolves,
// so an unconfigured copy fails loudly instead of crawling some real host.
inline constexpr std::string_view kDefaultSiteRoot = "https://www.kavrin.example";

// Settings-file section and key that hold the site's address.
inline constexpr std::string_view kConfigSection = "Config";
inline constexpr std::string_view kSiteRootKey = "SiteRoot";

class IniFile;

// The "SiteRoot" value of section "Config" without surrounding blanks, or kDefaultSiteRoot when
// it is missing or empty.
std::string ReadSiteRoot(const IniFile& settings);

}  // namespace kavrin
