/*
 * Puts a page-fetch failure into the window's words. FetchFailureText picks one text per failure
 * kind and fills in the HTTP status, the size limit or the host when the text needs it.
 * IsLocalFailure marks the two scratch-disk kinds, which lets the end-of-run report point to this
 * computer rather than to the network.
 */
#include "app/FetchFailureText.h"

#include "app/WindowTexts.h"

namespace kavrin {

namespace {

// "16 MiB", "512 KiB" or "1000 バイト".
QString SizeText(std::int64_t bytes) {
    constexpr std::int64_t kKiB = 1024;
    constexpr std::int64_t kMiB = 1024 * kKiB;
    // For example, 16777216 gives "16 MiB", 524288 gives "512 KiB", and 1000 falls through to
    // bytes. Zero and negative sizes are always shown in bytes.
    if (bytes > 0 && bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes > 0 && bytes % kKiB == 0) return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return Text(texts::kBytes).arg(bytes);
}

}  // namespace

QString FetchFailureText(const PageFailureCount& failures) {
    const FetchFailure& failure = failures.failure;
    using Kind = FetchFailure::Kind;
    switch (failure.kind) {
        case Kind::HttpStatus:
            return Text(texts::kFailedHttpStatus).arg(failure.httpStatus);
        case Kind::TimedOut:
            return Text(texts::kFailedTimedOut);
        case Kind::TooLarge:
            return Text(texts::kFailedTooLarge).arg(SizeText(failure.sizeLimit));
        case Kind::RedirectOffSite:
            // The variant is chosen when the pages were redirected to more hosts than the one
            // named.
            return Text(failures.otherHosts ? texts::kFailedOffSiteHosts : texts::kFailedOffSite)
                .arg(QString::fromStdString(failure.host));
        case Kind::RedirectRefused:
            return Text(texts::kFailedRedirect);
        case Kind::NameLookup:
            return Text(texts::kFailedNameLookup);
        case Kind::Connection:
            return Text(texts::kFailedConnection);
        case Kind::ConnectionLost:
            return Text(texts::kFailedConnectionLost);
        case Kind::SecureConnection:
            return Text(texts::kFailedSecureConnection);
        case Kind::ScratchDiskFull:
            return Text(texts::kFailedScratchDiskFull);
        case Kind::ScratchFile:
            return Text(texts::kFailedScratchFile);
        // None, Other and any value the switch does not list all fall out of it to the general
        // transfer text.
        case Kind::None:
        case Kind::Other:
            break;
    }
    return Text(texts::kFailedTransfer);
}

bool IsLocalFailure(const FetchFailure& failure) {
    return failure.kind == FetchFailure::Kind::ScratchDiskFull ||
           failure.kind == FetchFailure::Kind::ScratchFile;
}

}  // namespace kavrin
