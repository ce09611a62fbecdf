#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// Whether url, as the fetcher will request it (EncodeRequestUrl), goes to the same place as
// siteRoot: the same scheme, the same host in any letter case and the same port (80 and 443
// count whether written or not), with no user name, password or login options, and a path
// that does not open with "//" (which any browser would read as naming another host).
// Addresses built from page text are checked with it so that a page cannot send the crawler
// to another host or port. False when either is no URL libcurl accepts.
bool IsOnSite(std::string_view siteRoot, std::string_view url);

// Where a redirect from the page `from` to `to` leads, as the fetcher follows it.
enum class RedirectTarget {
    OnSite,   // the same scheme, host and port (IsOnSite), or http up to https of the same
              // host at https's own port
    OffSite,  // another host or port, or another scheme beyond that upgrade
    Refused,  // down from https to http, a protocol other than http and https, a user name or
              // password, or no URL at all
};
RedirectTarget ClassifyRedirect(std::string_view from, std::string_view to);

// A URL's host, with its port when one is written that is not the scheme's own, for a
// message: bytes outside printable ASCII as %XX, at most 255 characters. Empty when url is no
// URL libcurl accepts.
std::string HostForMessage(std::string_view url);

}  // namespace kavrin
