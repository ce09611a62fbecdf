#pragma once

#include <string>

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
    FetchStatus status = FetchStatus::Ok;
    long httpStatus = 0;  // 0 when no response header arrived
    std::string detail;   // a short reason for a failure, for messages

    // A page that could not be fetched, as a run counts them; an abort asked for by the
    // user is not the site's fault and is not counted.
    bool CountsAsFailure() const {
        return status == FetchStatus::HttpError || status == FetchStatus::TransportError ||
               status == FetchStatus::FileError;
    }
};

}  // namespace kavrin
