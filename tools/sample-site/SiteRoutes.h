#pragma once

#include <atomic>

#include "tools/sample-site/SiteData.h"

namespace httplib {
class Server;
}

namespace kavrin::sample {

// Installs the site's pages and its fault paths on server:
//   /wedding/clientList/?&tdfkn=NN[&st=...][&ht=...][&tkch=...]  result list
//   /wedding/<code>/          venue page      /wedding/<code>/access/   access page
//   /fault/status/<n>[?retry_after=V]  HTML page with status n (e.g. 404, 500), with the
//                             header "Retry-After: V" when asked
// The list, venue and access pages can also fail their first requests, and the lists can
// carry an unreadable or missing count or announce more venues than they list (SiteOptions).
//   /fault/close              connection closed without any response
//   /fault/truncated?size=N&sent=M   Content-Length N, only M body bytes, then closed
//   /fault/echo...            the request target and headers as received, as text
//   /fault/empty              200 with an empty body
//   /fault/redirect?to=URL    302 to URL (any scheme)
//   /fault/redirect-chain/<n> n redirects in a row, then a small page
//   /fault/bytes?size=N[&nul=a,b,...][&piece=P][&delay_ms=D][&chunked=1]
//                             N bytes of BodyPatternByte with NUL at the given offsets,
//                             sent in pieces of P bytes with D ms between them (slow body);
//                             chunked=1 sends no Content-Length
//   /fault/stall?sent=M[&seconds=S]  M bytes of a longer body, then silence for S seconds
// Slow and stalled bodies end early once stopping is raised, so the server stops promptly.
void InstallRoutes(httplib::Server& server, const SiteOptions& options,
                   const std::atomic<bool>& stopping);

}  // namespace kavrin::sample
