#pragma once

#include <QString>

#include "crawl/CrawlHost.h"

namespace kavrin {

// Why pages could not be fetched, in the window's words ("接続できませんでした").
QString FetchFailureText(const PageFailureCount& failures);
// The failure lies with this computer (its scratch disk), not with the site or the network.
bool IsLocalFailure(const FetchFailure& failure);

}  // namespace kavrin
