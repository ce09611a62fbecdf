#include "common/fetch/PageFetcher.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/UniqueFd.h"
#include "common/fetch/NulChunkFilter.h"
#include "common/fetch/RequestUrl.h"
#include "common/text/StringOps.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Mobile/15E148";
constexpr long kMaxRedirects = 10;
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

// The page file of one fetch, created on the first body byte (or at the end of an empty
// body) so that a fetch that brings no body leaves no file.
class PageFile {
public:
    explicit PageFile(const std::string& path) : path_(path) {}

    bool Create() {
        if (!fd_.Valid()) {
            fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
            if (!fd_.Valid()) failure_ = SystemErrorText(errno);
        }
        return fd_.Valid();
    }

    bool Write(std::string_view bytes) {
        if (!Create()) return false;
        if (WriteAll(fd_.Get(), bytes)) return true;
        failure_ = SystemErrorText(errno);
        return false;
    }

    bool Close() {
        if (fd_.Close()) return true;
        failure_ = SystemErrorText(errno);
        return false;
    }

    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    std::string path_;
    UniqueFd fd_;
    std::string failure_;
};

// What the write callback needs during one transfer.
struct Transfer {
    PageFile file;
    NulChunkFilter filter;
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
    const bool written = transfer.filter.Feed(
        {data, length}, [&](std::string_view kept) { return transfer.file.Write(kept); });
    // Creating the file also counts for a piece that was all dropped by the NUL rule.
    if (!written || !transfer.file.Create()) {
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

FetchOutcome Outcome(FetchStatus status, long httpStatus, std::string detail = {}) {
    return FetchOutcome{status, httpStatus, std::move(detail)};
}

// Transfer failures that say "not now" rather than "never": the next try may well succeed.
bool TransferMayPassOnRetry(CURLcode result) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

bool StatusMayPassOnRetry(long httpStatus) {
    return httpStatus == 429 || httpStatus == 500 || httpStatus == 502 || httpStatus == 503 ||
           httpStatus == 504;
}

// The response's Retry-After (seconds, or an HTTP date turned into seconds from now) when it
// has one. curl reports a missing header as 0, so its presence is looked up first.
std::optional<std::chrono::seconds> RetryAfter(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075300
    curl_header* header = nullptr;
    if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
        return std::nullopt;
    }
#endif
    curl_off_t seconds = 0;
    if (curl_easy_getinfo(easy, CURLINFO_RETRY_AFTER, &seconds) != CURLE_OK || seconds < 0) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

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
                       Transfer& transfer, char* errorText) {
    // Reset keeps the open connections but forgets every option of the previous fetch.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(url).data());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Direct connections only: a proxy named in the environment is not used.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTime.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.wholeFetchTime.count()));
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

}  // namespace

FetchOutcome PageFetcher::DownloadToFile(const std::string& url, const std::string& path) {
    // A failed fetch must never leave the previous page to be read as this one.
    std::remove(path.c_str());

    CURL* const easy = handles_->easy.get();
    CURLM* const multi = handles_->multi.get();
    const std::string requestUrl = EncodeRequestUrl(url);
    Transfer transfer{PageFile(path), NulChunkFilter(), limits_.maxBodyBytes};
    handles_->errorText[0] = '\0';
    SetRequestOptions(easy, requestUrl, limits_, transfer, handles_->errorText);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return Outcome(FetchStatus::TransportError, 0, "cannot start the transfer");
    }
    bool aborted = false;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            break;
        }
        if (running == 0) {
            break;
        }
        if (terminate_ != nullptr && terminate_->load()) {
            aborted = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kTerminatePollMs, nullptr);
    }

    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    while (CURLMsg* message = curl_multi_info_read(multi, &running)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            result = message->data.result;
        }
    }
    long httpStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    const auto retryAfter = RetryAfter(easy);
    // Removing an unfinished transfer closes its connection; a finished one stays cached.
    curl_multi_remove_handle(multi, easy);

    if (aborted) {
        transfer.file.Close();
        return Outcome(FetchStatus::Aborted, httpStatus, "stopped by the user");
    }
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        // Part of an oversized page is no page: nothing of it is left to be read.
        transfer.file.Close();
        std::remove(path.c_str());
        return Outcome(
            FetchStatus::TransportError, httpStatus,
            "the page is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
    }
    if (transfer.file.Failed()) {
        return Outcome(FetchStatus::FileError, httpStatus, transfer.file.Failure());
    }
    if (result != CURLE_OK) {
        transfer.file.Close();
        const std::string reason =
            handles_->errorText[0] != '\0' ? handles_->errorText : curl_easy_strerror(result);
        FetchOutcome failed = Outcome(FetchStatus::TransportError, httpStatus, reason);
        failed.mayPassOnRetry = TransferMayPassOnRetry(result);
        failed.retryAfter = retryAfter;
        return failed;
    }
    // A complete response with an empty body still gives the caller an (empty) page.
    if (!transfer.file.Create() || !transfer.file.Close()) {
        return Outcome(FetchStatus::FileError, httpStatus, transfer.file.Failure());
    }
    if (httpStatus >= 400) {
        FetchOutcome failed =
            Outcome(FetchStatus::HttpError, httpStatus, "HTTP " + std::to_string(httpStatus));
        failed.mayPassOnRetry = StatusMayPassOnRetry(httpStatus);
        failed.retryAfter = retryAfter;
        return failed;
    }
    return Outcome(FetchStatus::Ok, httpStatus);
}

std::string_view RedirectProtocols(std::string_view requestUrl) {
    constexpr std::string_view kSecure = "https:";
    const bool secure = EqualsIgnoringAsciiCase(requestUrl.substr(0, kSecure.size()), kSecure);
    // Literals: the text stays valid, and ends in a NUL, for curl_easy_setopt.
    return secure ? "https" : "http,https";
}

}  // namespace kavrin
