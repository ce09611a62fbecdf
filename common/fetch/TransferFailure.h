#pragma once

#include <curl/curl.h>

#include "common/fetch/FetchOutcome.h"

namespace kavrin {

// Why a transfer that libcurl ended with result failed, as a run counts it.
FetchFailure::Kind TransferFailureKind(CURLcode result);
// Transfer failures that say "not now" rather than "never": the next try may well succeed (no
// name look-up, no connection, a time-out, a connection that broke off).
bool TransferMayPassOnRetry(CURLcode result);
// HTTP statuses that say "not now": 429, 500, 502, 503 and 504.
bool StatusMayPassOnRetry(long httpStatus);
// Why the scratch page file could not be written, from its errno: a full disk (or a used-up
// quota on it) is told apart from any other failure.
FetchFailure::Kind FileFailureKind(int error);

}  // namespace kavrin
