#include "common/fetch/PageFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/fetch/NulChunkFilter.h"
#include "common/fetch/RequestUrl.h"
#include "common/fetch/RetryAfter.h"
#include "common/fetch/ScratchPage.h"
#include "common/fetch/SiteUrl.h"
#include "common/fetch/TransferFailure.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUserAgent[] =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Mobile/15E148";
constexpr int kMaxRedirects = 10;
// How often a running transfer looks at the terminate flag.
constexpr int kTerminatePollMs = 100;

// curl_global_init is not thread-safe and must run once before any handle is made.
void EnsureCurlGlobalInit() {
    struct CurlGlobal {
        CurlGlobal() {
            if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                throw std::runtime_error("curl_global_init failed");
            }
        }
        ~CurlGlobal() { curl_global_cleanup(); }
    };
    static const CurlGlobal global;
}

// What the write callback needs during one transfer.
struct Transfer {
    ScratchPage& page;
    NulChunkFilter filter;
    std::string kept;  // what one piece of the body leaves after the NUL rule
    std::int64_t maxBodyBytes = 0;
    std::int64_t received = 0;
    bool tooLarge = false;
};

std::size_t OnBodyData(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto& transfer = *static_cast<Transfer*>(userdata);
    const std::size_t length = size * count;
    transfer.received += static_cast<std::int64_t>(length);
    if (transfer.received > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    // One write per piece the network hands over, not one per chunk of the NUL rule.
    transfer.kept.clear();
    transfer.filter.Feed({data, length}, [&](std::string_view kept) {
        transfer.kept.append(kept);
        return true;
    });
    // A piece that was all dropped by the NUL rule still makes the page present.
    if (!transfer.page.Append(transfer.kept)) {
        return 0;  // curl then ends the transfer with CURLE_WRITE_ERROR
    }
    return length;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

FetchOutcome Failed(FetchStatus status, long httpStatus, FetchFailure::Kind kind,
                    std::string detail) {
    FetchOutcome outcome{status, httpStatus, std::move(detail)};
    outcome.failure.kind = kind;
    return outcome;
}

// The response's Retry-After when it has a readable one (RetryAfter.h).
std::optional<std::chrono::seconds> RetryAfter(CURL* easy) {
    curl_header* header = nullptr;
    if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
        return std::nullopt;
    }
    return ParseRetryAfter(header->value, std::chrono::system_clock::now());
}

// What one request and its response came to.
struct Response {
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    long httpStatus = 0;
    bool aborted = false;
    std::optional<std::string> redirectUrl;  // where the response sends us, if it does
    std::optional<std::chrono::seconds> retryAfter;
};

}  // namespace

// The easy handle keeps its connections in the multi handle's cache between fetches.
// Members are declared so that the easy handle is cleaned up before the multi handle.
struct PageFetcher::Handles {
    std::unique_ptr<CURLM, MultiDeleter> multi;
    std::unique_ptr<CURL, EasyDeleter> easy;
    char errorText[CURL_ERROR_SIZE] = {};
};

PageFetcher::PageFetcher(FetchLimits limits, const std::atomic<bool>* terminate)
    : limits_(limits), terminate_(terminate), handles_(std::make_unique<Handles>()) {
    EnsureCurlGlobalInit();
    handles_->multi.reset(curl_multi_init());
    handles_->easy.reset(curl_easy_init());
    if (!handles_->multi || !handles_->easy) {
        throw std::runtime_error("cannot create a curl handle");
    }
}

PageFetcher::~PageFetcher() = default;

namespace {

void SetRequestOptions(CURL* easy, const std::string& url, const FetchLimits& limits,
                       std::chrono::milliseconds timeLeft, Transfer& transfer, char* errorText) {
    // Reset keeps the open connections but forgets every option of the previous request.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by DownloadToFile, one request at a time, so that each target is
    // checked before anything is sent to it.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Direct connections only: a proxy named in the environment is not used.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTime.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeLeft.count()));
    // Refuses at once a body whose announced length is over the cap; OnBodyData catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
#if LIBCURL_VERSION_NUM >= 0x075700
    // A cancel must not wait for a name look-up in progress: its resolver thread is left to
    // end on its own instead of being joined when the transfer is removed.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
}

// The handles and limits one request runs with.
struct Request {
    CURL* easy;
    CURLM* multi;
    char* errorText;
    const FetchLimits& limits;
    const std::atomic<bool>* terminate;
};

// One request: runs the transfer until it ends, fails, or the terminate flag is raised.
Response Perform(const Request& request, const std::string& url, std::chrono::milliseconds timeLeft,
                 Transfer& transfer) {
    CURL* const easy = request.easy;
    CURLM* const multi = request.multi;
    request.errorText[0] = '\0';
    SetRequestOptions(easy, url, request.limits, timeLeft, transfer, request.errorText);

    Response response;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        response.result = CURLE_FAILED_INIT;
        return response;
    }
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
        if (request.terminate != nullptr && request.terminate->load()) {
            response.aborted = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kTerminatePollMs, nullptr);
    }
    while (CURLMsg* message = curl_multi_info_read(multi, &running)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            response.result = message->data.result;
        }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.httpStatus);
    response.retryAfter = RetryAfter(easy);
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
        response.redirectUrl = location;
    }
    // Removing an unfinished transfer closes its connection; a finished one stays cached.
    curl_multi_remove_handle(multi, easy);
    return response;
}

// Whether the redirect from `from` to `to` may be followed: Ok, or the refusal.
FetchOutcome FollowRedirect(const std::string& from, const std::string& to, int redirectsSoFar) {
    if (redirectsSoFar >= kMaxRedirects) {
        return Failed(FetchStatus::TransportError, 0, FetchFailure::Kind::RedirectRefused,
                      "more than " + std::to_string(kMaxRedirects) + " redirects");
    }
    switch (ClassifyRedirect(from, to)) {
        case RedirectTarget::OnSite:
            return {};
        case RedirectTarget::OffSite: {
            const std::string host = HostForMessage(to);
            FetchOutcome offSite =
                Failed(FetchStatus::TransportError, 0, FetchFailure::Kind::RedirectOffSite,
                       "redirected off the site to " + host);
            offSite.failure.host = host;
            return offSite;
        }
        case RedirectTarget::Refused:
            break;
    }
    return Failed(FetchStatus::TransportError, 0, FetchFailure::Kind::RedirectRefused,
                  "refused redirect to " + HostForMessage(to));
}

// The scratch page could not be written.
FetchOutcome PageFileError(long httpStatus, int error) {
    return Failed(FetchStatus::FileError, httpStatus, FileFailureKind(error),
                  SystemErrorText(error));
}

// The outcome of the last response of a fetch (no redirect, or a failed transfer).
FetchOutcome Finish(const Request& request, const Response& response, Transfer& transfer) {
    const long httpStatus = response.httpStatus;
    if (transfer.tooLarge || response.result == CURLE_FILESIZE_EXCEEDED) {
        // Part of an oversized page is no page: nothing of it is left to be read.
        transfer.page.Discard();
        FetchOutcome tooLarge = Failed(
            FetchStatus::TransportError, httpStatus, FetchFailure::Kind::TooLarge,
            "the page is larger than " + std::to_string(request.limits.maxBodyBytes) + " bytes");
        tooLarge.failure.sizeLimit = request.limits.maxBodyBytes;
        return tooLarge;
    }
    if (transfer.page.Failed()) return PageFileError(httpStatus, transfer.page.Error());
    if (response.result != CURLE_OK) {
        const std::string reason =
            request.errorText[0] != '\0' ? request.errorText : curl_easy_strerror(response.result);
        FetchOutcome failed = Failed(FetchStatus::TransportError, httpStatus,
                                     TransferFailureKind(response.result), reason);
        failed.mayPassOnRetry = TransferMayPassOnRetry(response.result);
        failed.retryAfter = response.retryAfter;
        return failed;
    }
    // A complete response with an empty body still gives the caller an (empty) page.
    if (!transfer.page.Create()) return PageFileError(httpStatus, transfer.page.Error());
    if (httpStatus >= 400) {
        FetchOutcome failed =
            Failed(FetchStatus::HttpError, httpStatus, FetchFailure::Kind::HttpStatus,
                   "HTTP " + std::to_string(httpStatus));
        failed.failure.httpStatus = httpStatus;
        failed.mayPassOnRetry = StatusMayPassOnRetry(httpStatus);
        failed.retryAfter = response.retryAfter;
        return failed;
    }
    return {FetchStatus::Ok, httpStatus};
}

// One fetch into page: the request, then each redirect it may follow.
FetchOutcome Fetch(const Request& request, std::string requestUrl, ScratchPage& page) {
    const auto deadline = Clock::now() + request.limits.wholeFetchTime;
    for (int redirects = 0;; ++redirects) {
        const auto timeLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (timeLeft.count() <= 0) {
            FetchOutcome late = Failed(FetchStatus::TransportError, 0, FetchFailure::Kind::TimedOut,
                                       "the fetch ran out of time among its redirects");
            late.mayPassOnRetry = true;  // as a transfer that runs out of time
            return late;
        }
        Transfer transfer{page, NulChunkFilter(), {}, request.limits.maxBodyBytes};
        const Response response = Perform(request, requestUrl, timeLeft, transfer);
        if (response.aborted) {
            return {FetchStatus::Aborted, response.httpStatus, "stopped by the user"};
        }
        if (response.result == CURLE_OK && response.redirectUrl) {
            // The body of a redirect is no page.
            page.Discard();
            FetchOutcome refused = FollowRedirect(requestUrl, *response.redirectUrl, redirects);
            if (refused.status != FetchStatus::Ok) {
                refused.httpStatus = response.httpStatus;
                return refused;
            }
            requestUrl = *response.redirectUrl;
            continue;
        }
        return Finish(request, response, transfer);
    }
}

}  // namespace

FetchOutcome PageFetcher::DownloadToFile(const std::string& url, ScratchPage& page) {
    // A failed fetch must never leave the previous page to be read as this one.
    page.Clear();
    const Request request{handles_->easy.get(), handles_->multi.get(), handles_->errorText, limits_,
                          terminate_};
    FetchOutcome outcome = Fetch(request, EncodeRequestUrl(url), page);
    if (!page.Finish() && outcome.status == FetchStatus::Ok) {
        return PageFileError(outcome.httpStatus, page.Error());
    }
    return outcome;
}

}  // namespace kavrin
