#pragma once

#include <string_view>

namespace kavrin {

// Whether url, as the fetcher will request it (EncodeRequestUrl), goes to the same place as
// siteRoot: the same scheme, the same host in any letter case and the same port (80 and 443
// count whether written or not), with no user name, password or login options, and a path
// that does not open with "//" (which any browser would read as naming another host).
// Addresses built from page text are checked with it so that a page cannot send the crawler
// to another host or port. False when either is no URL libcurl accepts.
bool IsOnSite(std::string_view siteRoot, std::string_view url);

}  // namespace kavrin
