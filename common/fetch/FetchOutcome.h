#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace kavrin {

// What one fetch came to. Page readers never look at it; a run counts the failures.
enum class FetchStatus {
    Ok,              // a response with a status below 400 (the body is in the page file)
    HttpError,       // a response with status 400 or above (its body is in the page file)
    TransportError,  // no usable response: connection, name look-up, TLS, time-out, broken body
    FileError,       // the page file could not be created or written
    Aborted,         // the run's terminate flag stopped the transfer
};

struct FetchOutcome {
    FetchOutcome() = default;
    FetchOutcome(FetchStatus status, long httpStatus, std::string detail = {})
        : status(status), httpStatus(httpStatus), detail(std::move(detail)) {}

    FetchStatus status = FetchStatus::Ok;
    long httpStatus = 0;  // 0 when no response header arrived
    std::string detail;   // a short reason for a failure, for messages
    // A failure that may pass when the page is asked for again (a lost connection, a time-out,
    // a body cut short, HTTP 429 or a 5xx that means "not now").
    bool mayPassOnRetry = false;
    // The server's Retry-After, in seconds from now, when the response carried one.
    std::optional<std::chrono::seconds> retryAfter;

    // A page that could not be fetched, as a run counts them; an abort asked for by the
    // user is not the site's fault and is not counted.
    bool CountsAsFailure() const {
        return status == FetchStatus::HttpError || status == FetchStatus::TransportError ||
               status == FetchStatus::FileError;
    }
};

}  // namespace kavrin
