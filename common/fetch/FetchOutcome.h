#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kavrin {

// What one fetch came to. Page readers never look at it; a run counts the failures.
enum class FetchStatus {
    Ok,              // a response with a status below 400 (the body is in the page file)
    HttpError,       // a response with status 400 or above (its body is in the page file)
    TransportError,  // no usable response: connection, name look-up, TLS, time-out, broken
                     // body, a body over the size cap, a refused redirect
    FileError,       // the page file could not be created or written
    Aborted,         // the run's terminate flag stopped the transfer
};

// Why a page could not be fetched: a fact each front end words in its own language.
struct FetchFailure {
    enum class Kind {
        None,
        HttpStatus,        // a response with status 400 or above (httpStatus)
        TimedOut,          // no connection, no data or no end within the fetch's time limits
        TooLarge,          // a body over the size cap (sizeLimit)
        RedirectOffSite,   // a redirect to another host or port, or another scheme (host)
        RedirectRefused,   // a redirect down to http, to another protocol, carrying a user
                           // name, unreadable, or the eleventh in a row
        NameLookup,        // the host's name could not be looked up
        Connection,        // no connection could be made
        ConnectionLost,    // the connection broke off or closed before the whole response
        SecureConnection,  // the secure connection (TLS, certificate) failed
        ScratchDiskFull,   // the scratch page file could not be written: no space left
        ScratchFile,       // the scratch page file could not be created or written otherwise
        Other,             // any other failure of the transfer
    };
    Kind kind = Kind::None;
    long httpStatus = 0;         // for HttpStatus
    std::int64_t sizeLimit = 0;  // for TooLarge: the cap in bytes
    std::string host;            // for RedirectOffSite: where the redirect led, printable

    // Failures of one kind, counted together (the host of a redirect aside).
    bool SameKind(const FetchFailure& other) const {
        return kind == other.kind && httpStatus == other.httpStatus && sizeLimit == other.sizeLimit;
    }
};

struct FetchOutcome {
    FetchOutcome() = default;
    FetchOutcome(FetchStatus status, long httpStatus, std::string detail = {})
        : status(status), httpStatus(httpStatus), detail(std::move(detail)) {}

    FetchStatus status = FetchStatus::Ok;
    long httpStatus = 0;   // 0 when no response header arrived
    std::string detail;    // a short technical reason for a failure, for logs and tests
    FetchFailure failure;  // why the page was not fetched, for HttpError, TransportError and
                           // FileError
    // A failure that may pass when the page is asked for again (a lost connection, a time-out,
    // a body cut short, HTTP 429 or a 5xx that means "not now").
    bool mayPassOnRetry = false;
    // The server's Retry-After, in seconds from now, when the response carried a readable one.
    std::optional<std::chrono::seconds> retryAfter;

    // A page that could not be fetched, as a run counts them; an abort asked for by the
    // user is not the site's fault and is not counted.
    bool CountsAsFailure() const {
        return status == FetchStatus::HttpError || status == FetchStatus::TransportError ||
               status == FetchStatus::FileError;
    }
};

}  // namespace kavrin
