#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrin {

// The site's scheme and host when no setting names it: a reserved name that never resolves,
// so an unconfigured copy fails loudly instead of crawling some real host.
inline constexpr std::string_view kDefaultSiteRoot = "https://www.kavrin.example";

// Settings-file section and key that hold the site's address.
inline constexpr std::string_view kConfigSection = "Config";
inline constexpr std::string_view kSiteRootKey = "SiteRoot";

// What a site address must look like, for error messages.
inline constexpr std::string_view kSiteRootForm =
    "http:// or https://, a host, an optional :port and at most a closing /";

class IniFile;

// Whether a site address is the built-in placeholder: a copy that has never been told its
// site. Letter case and a closing "/" make no difference.
bool IsPlaceholderSiteRoot(std::string_view siteRoot);

// The "SiteRoot" value of section "Config" without surrounding blanks, or kDefaultSiteRoot when
// it is missing or empty.
std::string ReadSiteRoot(const IniFile& settings);

// text as a site address without its closing "/", or nullopt when it is none: "http://" or
// "https://" (any letter case), a host, an optional ":port" (1-65535) and at most one closing
// "/", with no user info, path, query or fragment. Blanks around it are ignored. The engine
// puts page paths right behind it, so anything more could move requests to another host.
std::optional<std::string> ValidSiteRoot(std::string_view text);

// ReadSiteRoot checked with ValidSiteRoot: the address, or an error naming the bad value and
// the settings file.
struct CheckedSiteRoot {
    std::string value;  // empty when error is set
    std::string error;
};
CheckedSiteRoot ReadCheckedSiteRoot(const IniFile& settings);

}  // namespace kavrin
