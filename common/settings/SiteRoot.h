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

// The "SiteRoot" value of section "Config" as written (without surrounding blanks), or
// kDefaultSiteRoot when it is missing or empty.
std::string ReadSiteRoot(const IniFile& settings);

// Why a text is no site address.
enum class SiteRootFault {
    None,
    Empty,            // nothing but blanks
    NoScheme,         // it does not start with http:// or https://
    UserInfo,         // "user@" or "user:password@" before the host
    Path,             // a path after the host (more than one closing "/")
    QueryOrFragment,  // "?" or "#" after the host
    BadPort,          // a port that is not a number from 1 to 65535
    BadHost,          // a host that cannot be read: empty, other characters, a broken [IPv6]
};

// A text checked as a site address: the address without its closing "/", or why it is none.
struct SiteRootCheck {
    std::string address;  // empty unless fault is None
    SiteRootFault fault = SiteRootFault::None;

    bool Valid() const { return fault == SiteRootFault::None; }
};

// "http://" or "https://" (any letter case), a host, an optional ":port" (1-65535) and at most
// one closing "/", with no user info, path, query or fragment. Blanks around it are ignored.
// The engine puts page paths right behind it, so anything more could move requests to another
// host. Faults are looked for in the order of the enumeration.
SiteRootCheck CheckSiteRoot(std::string_view text);

// CheckSiteRoot's address, or nullopt when text is none.
std::optional<std::string> ValidSiteRoot(std::string_view text);

}  // namespace kavrin
