/*
 * Maps libcurl result codes, HTTP statuses and errno values onto the run's failure kinds, and
 * decides which failures are worth another try.
 */
#include "common/fetch/TransferFailure.h"

#include <cerrno>

namespace kavrin {

FetchFailure::Kind TransferFailureKind(CURLcode result) {
    using Kind = FetchFailure::Kind;
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return Kind::NameLookup;
        case CURLE_COULDNT_CONNECT:
            return Kind::Connection;
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::TimedOut;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return Kind::ConnectionLost;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Kind::SecureConnection;
        // Every code not listed counts as Other, which TransferMayPassOnRetry does not retry.
        default:
            return Kind::Other;
    }
}

bool TransferMayPassOnRetry(CURLcode result) {
    using Kind = FetchFailure::Kind;
    const Kind kind = TransferFailureKind(result);
    // SecureConnection and Other are treated as lasting, so a certificate problem is not tried
    // again.
    return kind == Kind::NameLookup || kind == Kind::Connection || kind == Kind::TimedOut ||
           kind == Kind::ConnectionLost;
}

bool StatusMayPassOnRetry(long httpStatus) {
    // Any other status, such as 404 or 501, is taken as final.
    return httpStatus == 429 || httpStatus == 500 || httpStatus == 502 || httpStatus == 503 ||
           httpStatus == 504;
}

FetchFailure::Kind FileFailureKind(int error) {
    // EDQUOT is grouped with ENOSPC; ScratchPage::Append also reports a zero-byte write as ENOSPC,
    // so that case is counted as a full disk too.
    return error == ENOSPC || error == EDQUOT ? FetchFailure::Kind::ScratchDiskFull
                                              : FetchFailure::Kind::ScratchFile;
}

}  // namespace kavrin
