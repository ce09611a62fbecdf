#include "common/settings/SiteRoot.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

#include "common/settings/IniFile.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Blanks, controls and bytes outside ASCII have no place in a host name as written here;
// "/", "?", "#", "@" and "\" would start a path, query, fragment or user info.
bool IsAuthorityByte(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '/' && c != '?' && c != '#' && c != '@' && c != '\\';
}

bool IsPort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    unsigned int port = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return port >= 1 && port <= 65535;
}

bool IsAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Letters, digits, "-", ".", "_" and "~": the fetcher's URL parser refuses many other
// characters in a host name (and "%" may decode to any byte), and with them every address
// of the site.
bool IsHostNameByte(char c) {
    return IsAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Inside "[...]": an IPv6 address as the fetcher's URL parser reads it.
bool IsIpv6Address(std::string_view text) {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// "host", "host:port", "[v6]" or "[v6]:port".
SiteRootFault HostAndPortFault(std::string_view authority) {
    if (authority.empty() || !std::ranges::all_of(authority, [](char c) {
            return IsAuthorityByte(static_cast<unsigned char>(c));
        })) {
        return SiteRootFault::BadHost;
    }
    std::size_t hostEnd = authority.size();
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 2) return SiteRootFault::BadHost;
        if (!IsIpv6Address(authority.substr(1, close - 1))) return SiteRootFault::BadHost;
        hostEnd = close + 1;
        if (hostEnd < authority.size() && authority[hostEnd] != ':') return SiteRootFault::BadHost;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        if (hostEnd == 0) return SiteRootFault::BadHost;
        if (!std::ranges::all_of(authority.substr(0, hostEnd), IsHostNameByte)) {
            return SiteRootFault::BadHost;
        }
    }
    if (hostEnd < authority.size() && !IsPort(authority.substr(hostEnd + 1))) {
        return SiteRootFault::BadPort;
    }
    return SiteRootFault::None;
}

// What follows the host: nothing or one "/" is fine.
SiteRootFault TailFault(std::string_view tail) {
    if (tail.empty() || tail == "/") return SiteRootFault::None;
    if (tail.starts_with('/')) tail.remove_prefix(1);
    if (tail.starts_with('?') || tail.starts_with('#')) return SiteRootFault::QueryOrFragment;
    return SiteRootFault::Path;
}

SiteRootCheck Fault(SiteRootFault fault) {
    return {{}, fault};
}

}  // namespace

bool IsPlaceholderSiteRoot(std::string_view siteRoot) {
    const auto valid = ValidSiteRoot(siteRoot);
    return valid && EqualsIgnoringAsciiCase(*valid, kDefaultSiteRoot);
}

std::string ReadSiteRoot(const IniFile& settings) {
    // ReadString already drops blanks around the value.
    auto value = settings.ReadString(kConfigSection, kSiteRootKey, "");
    if (value.empty()) return std::string(kDefaultSiteRoot);
    return value;
}

SiteRootCheck CheckSiteRoot(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return Fault(SiteRootFault::Empty);
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (!StartsWithIgnoringAsciiCase(text, scheme)) continue;
        const std::string_view rest = text.substr(scheme.size());
        const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
        const std::string_view authority = rest.substr(0, authorityEnd);
        if (authority.find('@') != std::string_view::npos) return Fault(SiteRootFault::UserInfo);
        if (const auto fault = TailFault(rest.substr(authorityEnd)); fault != SiteRootFault::None) {
            return Fault(fault);
        }
        if (const auto fault = HostAndPortFault(authority); fault != SiteRootFault::None) {
            return Fault(fault);
        }
        return {std::string(text.substr(0, scheme.size() + authority.size())), SiteRootFault::None};
    }
    return Fault(SiteRootFault::NoScheme);
}

std::optional<std::string> ValidSiteRoot(std::string_view text) {
    auto checked = CheckSiteRoot(text);
    if (!checked.Valid()) return std::nullopt;
    return std::move(checked.address);
}

}  // namespace kavrin
