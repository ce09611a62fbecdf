/*
 * Runs PageFetcher::DownloadToFile against one sample site on loopback and checks both the
 * returned FetchOutcome and what the ScratchPage holds afterwards. The site is started once for
 * the whole suite, while each test gets a fresh ScratchDir whose tmp.dat backs page_. Many cases
 * first call LeaveEarlierPage, so a 3000-byte page is already present and the fetch must replace
 * or clear it rather than append to it. PageBytes and HasPage check the page as read back against
 * the file on disk. The /fault/ paths choose what the site does: sizes, NUL positions, piece
 * sizes, status codes, cut-off bodies, stalls, redirects and echoing the request.
 */
#include "common/fetch/PageFetcher.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "common/fetch/ScratchDir.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SampleSite.h"
#include "tests/support/SmallDisk.h"
#include "tools/sample-site/BodyPattern.h"

namespace kavrin {
namespace {

using test::ReadBytes;

// The echo case requires this exact "User-Agent:" line in the request, so it has to change
// together with the agent the fetcher sends.
constexpr char kUserAgent[] =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Mobile/15E148";

// Each byte depends only on its index, so Pattern(2000) is exactly the first 2000 bytes of
// Pattern(5000). The cut-short, stall and deadline cases rely on this when they compare a partial
// page with a prefix.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = sample::BodyPatternByte(i);
    }
    return bytes;
}

// A loopback port that nobody listens on: bound once, then released.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The {} initialisation leaves sin_port at zero, so bind lets the kernel pick an unused port,
    // and getsockname reads that port back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket is already closed at this point, so nothing listens on the port and a connection
    // to it is refused. ntohs turns the port into host order for use in a URL.
    return ntohs(address.sin_port);
}

class PageFetcherTest : public testing::Test {
protected:
    // One server serves every test in the suite, so Url always builds on the same root.
    static void SetUpTestSuite() { site_ = std::make_unique<test::SampleSite>(); }
    static void TearDownTestSuite() { site_.reset(); }

    std::string Url(const std::string& path) const { return site_->Root() + path; }
    // Leaves an earlier page, longer than those the tests fetch after it, as a previous fetch
    // of the run would.
    void LeaveEarlierPage() {
        // Clear comes first, so the page ends up holding exactly 3000 'e' bytes. That is longer
        // than most bodies fetched afterwards, so any stale tail would show up.
        page_.Clear();
        ASSERT_TRUE(page_.Append(std::string(3000, 'e')) && page_.Finish());
    }
    // The page as the read-back gets it; the file must start with the same bytes.
    std::string PageBytes() const {
        const std::string bytes = page_.Bytes();
        // Only a prefix is required, so the file may still hold the rest of an earlier, longer
        // page. The read-back must stop at the current page's length.
        EXPECT_TRUE(ReadBytes(path_).starts_with(bytes)) << "the file is not the page";
        return bytes;
    }
    // Whether there is a page; when there is none, the file holds nothing either.
    bool HasPage() const {
        // An absent page may leave nothing readable in the file, not even the earlier page's
        // bytes.
        if (!page_.Present()) {
            EXPECT_EQ(ReadBytes(path_), "") << "an absent page left bytes";
        }
        return page_.Present();
    }

    static std::unique_ptr<test::SampleSite> site_;
    // Members are initialised in declaration order. path_ needs scratch_ and page_ needs path_, so
    // these three must keep their order.
    ScratchDir scratch_;
    const std::string path_ = scratch_.FilePath("tmp.dat");
    ScratchPage page_{path_};
};

std::unique_ptr<test::SampleSite> PageFetcherTest::site_;

TEST_F(PageFetcherTest, WritesABodyWholeInSmallAndLargePieces) {
    PageFetcher fetcher;
    // The piece sizes are smaller than, equal to and larger than the 1000-byte NUL chunk, and
    // 65536 exceeds the whole 2500-byte body, so it arrives in one piece.
    for (const char* piece : {"7", "1000", "65536"}) {
        const FetchOutcome outcome =
            fetcher.DownloadToFile(Url("/fault/bytes?size=2500&piece=") + piece, page_);
        EXPECT_EQ(outcome.status, FetchStatus::Ok) << outcome.detail;
        EXPECT_EQ(outcome.httpStatus, 200);
        EXPECT_FALSE(outcome.CountsAsFailure());
        EXPECT_EQ(PageBytes(), Pattern(2500)) << "piece " << piece;
    }
}

TEST_F(PageFetcherTest, DropsTheRestOfEachChunkFromItsFirstNul) {
    std::string expected = Pattern(3500);
    // NULs at 9 (chunk 0), 999 (last of chunk 0), 1000 (first of chunk 1), 2500 and 2501
    // (chunk 2); chunk 3 has none. The server sends 333-byte pieces.
    expected = expected.substr(0, 9) + expected.substr(2000, 500) + expected.substr(3000);
    PageFetcher fetcher;
    // Chunk 0 keeps bytes 0–8 and chunk 1 keeps nothing, because byte 1000 is its first. Chunk 2
    // keeps 2000–2499 and chunk 3 keeps 3000–3499, giving 9+0+500+500 = 1009 bytes. Since 333 does
    // not divide 1000, pieces straddle chunk borders.
    const FetchOutcome outcome = fetcher.DownloadToFile(
        Url("/fault/bytes?size=3500&nul=9,999,1000,2500,2501&piece=333"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::Ok);
    EXPECT_EQ(PageBytes(), expected);
}

TEST_F(PageFetcherTest, EmptyBodyGivesAnEmptyPage) {
    LeaveEarlierPage();
    PageFetcher fetcher;
    const FetchOutcome outcome = fetcher.DownloadToFile(Url("/fault/empty"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::Ok);
    // An empty body still gives a present page, which is not the same as no page. The 3000-byte
    // earlier page must not survive it.
    ASSERT_TRUE(HasPage());
    EXPECT_EQ(PageBytes(), "");
}

TEST_F(PageFetcherTest, ErrorStatusWritesTheErrorPageAndReportsIt) {
    PageFetcher fetcher;
    // An error status still writes the body the server sent. The page must contain "HTTP 404" or
    // "HTTP 500", and the status is reported as HttpError with the same code.
    for (const int status : {404, 500}) {
        const FetchOutcome outcome =
            fetcher.DownloadToFile(Url("/fault/status/" + std::to_string(status)), page_);
        EXPECT_EQ(outcome.status, FetchStatus::HttpError);
        EXPECT_EQ(outcome.httpStatus, status);
        EXPECT_TRUE(outcome.CountsAsFailure());
        EXPECT_NE(PageBytes().find("HTTP " + std::to_string(status)), std::string::npos);
    }
}

TEST_F(PageFetcherTest, BodyCutShortKeepsTheBytesReceived) {
    LeaveEarlierPage();  // longer than what arrives: none of its end may be read with it
    PageFetcher fetcher;
    const FetchOutcome outcome =
        fetcher.DownloadToFile(Url("/fault/truncated?size=5000&sent=2000"), page_);
    // Losing the connection mid-body is a transport error. Even so, the 200 status that did arrive
    // is reported and the 2000 bytes received are kept as the page.
    EXPECT_EQ(outcome.status, FetchStatus::TransportError);
    EXPECT_EQ(outcome.httpStatus, 200);
    EXPECT_TRUE(outcome.CountsAsFailure());
    EXPECT_EQ(PageBytes(), Pattern(2000));
}

TEST_F(PageFetcherTest, NoResponseLeavesNoPageEvenAfterAnEarlierPage) {
    PageFetcher fetcher;
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    // A refused connection and a connection that closes give no status line at all. Both report
    // httpStatus 0 with a non-empty detail and clear the earlier page.
    for (const std::string& url : {refused, Url("/fault/close")}) {
        LeaveEarlierPage();
        const FetchOutcome outcome = fetcher.DownloadToFile(url, page_);
        EXPECT_EQ(outcome.status, FetchStatus::TransportError) << url;
        EXPECT_EQ(outcome.httpStatus, 0) << url;
        EXPECT_FALSE(outcome.detail.empty());
        EXPECT_FALSE(HasPage()) << url;
    }
}

TEST_F(PageFetcherTest, FollowsRedirectsUpToTen) {
    LeaveEarlierPage();
    PageFetcher fetcher;
    FetchOutcome outcome =
        fetcher.DownloadToFile(Url("/fault/redirect?to=/fault/bytes%3Fsize%3D100"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::Ok);
    EXPECT_EQ(PageBytes(), Pattern(100));

    // A chain of 10 redirects is still followed, but 11 fails as RedirectRefused and leaves no
    // page, so the limit is exactly ten hops.
    outcome = fetcher.DownloadToFile(Url("/fault/redirect-chain/10"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::Ok);
    EXPECT_EQ(PageBytes(), "end of the chain\n");

    outcome = fetcher.DownloadToFile(Url("/fault/redirect-chain/11"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::TransportError);
    EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::RedirectRefused);
    EXPECT_FALSE(HasPage());

    // An absolute http target from an http page is still followed.
    outcome = fetcher.DownloadToFile(Url("/fault/redirect?to=") + Url("/fault/bytes%3Fsize%3D200"),
                                     page_);
    EXPECT_EQ(outcome.status, FetchStatus::Ok) << outcome.detail;
    EXPECT_EQ(PageBytes(), Pattern(200));
}

TEST_F(PageFetcherTest, RefusesRedirectsToOtherSchemes) {
    PageFetcher fetcher;
    for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1/"}) {
        LeaveEarlierPage();
        const FetchOutcome outcome =
            fetcher.DownloadToFile(Url("/fault/redirect?to=") + target, page_);
        EXPECT_EQ(outcome.status, FetchStatus::TransportError) << target;
        EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::RedirectRefused) << target;
        EXPECT_FALSE(outcome.mayPassOnRetry) << target;
        EXPECT_FALSE(HasPage()) << target;
    }
    EXPECT_EQ(fetcher.DownloadToFile("file:///etc/hostname", page_).status,
              FetchStatus::TransportError);
}

// A page whose answer is a redirect to another address: nothing is asked of that address, and
// the fetch fails naming where the redirect led, not to be tried again.
TEST_F(PageFetcherTest, RefusesRedirectsOffTheSite) {
    // Counts every request that reaches one of the other servers. It must stay at zero, because
    // refusing an off-site redirect means never contacting that address.
    std::atomic<int> asked{0};
    const auto install = [&](httplib::Server& http, const auto&) {
        http.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
            ++asked;
            res.set_content("<h1 class=\"x__clientName\">elsewhere</h1>", "text/html");
        });
    };
    std::vector<std::unique_ptr<test::LoopbackServer>> elsewhere;
    // Each address gets its own server on its own port. A server that cannot listen is left out of
    // the cases, and only a missing IPv6 loopback is tolerated.
    for (const char* host : {"127.0.0.1", "127.0.0.2", "::1"}) {
        try {
            elsewhere.push_back(std::make_unique<test::LoopbackServer>(install, host));
        } catch (const std::runtime_error&) {
            // A machine without IPv6 has no [::1]; the IPv4 loopback addresses always exist.
            if (std::string_view(host) != "::1") ADD_FAILURE() << "cannot listen on " << host;
        }
    }
    struct Case {
        std::string to;
        FetchFailure::Kind kind;
        std::string host;
    };
    std::vector<Case> cases;
    for (const auto& server : elsewhere) {
        // An absolute URL and a scheme-relative "//authority" form both count as off site and
        // report the authority they named. A target with a user and password is refused outright
        // and reports no host.
        cases.push_back({server->Root() + "/wedding/a/", FetchFailure::Kind::RedirectOffSite,
                         server->Authority()});
        cases.push_back({"//" + server->Authority() + "/wedding/a/",
                         FetchFailure::Kind::RedirectOffSite, server->Authority()});
        cases.push_back({"http://user:pw@" + server->Authority() + "/wedding/a/",
                         FetchFailure::Kind::RedirectRefused, ""});
    }
    // Another port of the site's own address, and its own port under another name.
    cases.push_back({"http://localhost:" + std::to_string(site_->Port()) + "/fault/echo",
                     FetchFailure::Kind::RedirectOffSite,
                     "localhost:" + std::to_string(site_->Port())});
    PageFetcher fetcher;
    for (const auto& c : cases) {
        LeaveEarlierPage();
        const FetchOutcome outcome = fetcher.DownloadToFile(
            Url("/fault/redirect?to=") + httplib::detail::encode_query_param(c.to), page_);
        EXPECT_EQ(outcome.status, FetchStatus::TransportError) << c.to;
        // The redirect response itself is what gets reported, so the status is 302 rather than the
        // status of any later page.
        EXPECT_EQ(outcome.httpStatus, 302) << c.to;
        EXPECT_EQ(outcome.failure.kind, c.kind) << c.to;
        EXPECT_EQ(outcome.failure.host, c.host) << c.to;
        EXPECT_FALSE(outcome.mayPassOnRetry) << c.to;
        EXPECT_FALSE(HasPage()) << c.to;
    }
    EXPECT_EQ(asked.load(), 0);
    // A redirect on the site is still followed.
    const FetchOutcome onSite = fetcher.DownloadToFile(
        Url("/fault/redirect?to=") + httplib::detail::encode_query_param(Url("/fault/empty")),
        page_);
    EXPECT_EQ(onSite.status, FetchStatus::Ok) << onSite.detail;
}

// The URL holds a space, raw high bytes and a fragment. The echoed request line shows them
// percent-encoded and shows the fragment dropped.
TEST_F(PageFetcherTest, SendsOnlyTheUserAgentAndTheEncodedUrl) {
    PageFetcher fetcher;
    const FetchOutcome outcome =
        fetcher.DownloadToFile(Url("/fault/echo/a b/\x93\x8C?q=1#fragment"), page_);
    ASSERT_EQ(outcome.status, FetchStatus::Ok);
    const std::string echo = PageBytes();
    EXPECT_EQ(echo.substr(0, echo.find('\n')), "GET /fault/echo/a%20b/%93%8C?q=1");
    EXPECT_NE(echo.find(std::string("User-Agent: ") + kUserAgent + "\n"), std::string::npos);
    // These request headers must not appear at all. The check looks for the name followed by ":"
    // anywhere in the echoed request.
    for (const char* absent : {"Cookie", "Cache-Control", "Pragma", "Accept-Encoding", "Referer"}) {
        EXPECT_EQ(echo.find(std::string(absent) + ":"), std::string::npos) << absent;
    }
}

TEST_F(PageFetcherTest, TellsWhichFailuresMayPassAndTheServersRetryAfter) {
    const auto refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    using Kind = FetchFailure::Kind;
    const struct {
        std::string url;
        bool mayPass;
        std::optional<std::chrono::seconds> retryAfter;
        Kind kind;
    } cases[] = {
        {Url("/fault/status/429?retry_after=7"), true, std::chrono::seconds(7), Kind::HttpStatus},
        {Url("/fault/status/503?retry_after=0"), true, std::chrono::seconds(0), Kind::HttpStatus},
        // An unreadable Retry-After is none: the caller's own back-off applies.
        {Url("/fault/status/503?retry_after=soon"), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/503?retry_after="), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/503?retry_after=-5"), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/500"), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/502"), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/504"), true, std::nullopt, Kind::HttpStatus},
        {Url("/fault/close"), true, std::nullopt, Kind::ConnectionLost},
        {Url("/fault/truncated?size=5000&sent=2000"), true, std::nullopt, Kind::ConnectionLost},
        {refused, true, std::nullopt, Kind::Connection},
        {Url("/fault/status/404"), false, std::nullopt, Kind::HttpStatus},
        {Url("/fault/status/403?retry_after=5"), false, std::chrono::seconds(5), Kind::HttpStatus},
        {Url("/fault/status/501"), false, std::nullopt, Kind::HttpStatus},
        {Url("/fault/bytes?size=10"), false, std::nullopt, Kind::None},
    };
    PageFetcher fetcher;
    for (const auto& c : cases) {
        const FetchOutcome outcome = fetcher.DownloadToFile(c.url, page_);
        EXPECT_EQ(outcome.mayPassOnRetry, c.mayPass) << c.url << ": " << outcome.detail;
        EXPECT_EQ(outcome.retryAfter, c.retryAfter) << c.url;
        EXPECT_EQ(outcome.failure.kind, c.kind) << c.url;
        // The failure carries its own copy of the HTTP status only for HttpStatus failures.
        if (c.kind == Kind::HttpStatus) {
            EXPECT_EQ(outcome.failure.httpStatus, outcome.httpStatus) << c.url;
        }
    }
}

TEST_F(PageFetcherTest, RetryAfterAsAnHttpDateIsSecondsFromNow) {
    char date[64];
    const std::time_t inTwoMinutes = std::time(nullptr) + 120;
    std::tm utc{};
    gmtime_r(&inTwoMinutes, &utc);
    // "%%20" makes strftime write a literal "%20", so the spaces of the HTTP-date arrive
    // URL-encoded inside the query value.
    std::strftime(date, sizeof date, "%a,%%20%d%%20%b%%20%Y%%20%H:%M:%S%%20GMT", &utc);
    PageFetcher fetcher;
    const FetchOutcome outcome =
        fetcher.DownloadToFile(Url("/fault/status/503?retry_after=") + date, page_);
    ASSERT_TRUE(outcome.retryAfter.has_value()) << date;
    // The date is two minutes ahead at one-second resolution. The lower bound of 100 allows up to
    // 20 seconds for the request and for rounding.
    EXPECT_GE(outcome.retryAfter->count(), 100);
    EXPECT_LE(outcome.retryAfter->count(), 120);
}

TEST_F(PageFetcherTest, UncreatableFileIsAFileError) {
    PageFetcher fetcher;
    // The "no/such" directory does not exist, so the page file cannot be created. That is reported
    // as FileError with kind ScratchFile and counts as a failure.
    ScratchPage page(scratch_.FilePath("no/such/tmp.dat"));
    const FetchOutcome outcome = fetcher.DownloadToFile(Url("/fault/bytes?size=10"), page);
    EXPECT_EQ(outcome.status, FetchStatus::FileError);
    EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::ScratchFile);
    EXPECT_TRUE(outcome.CountsAsFailure());
}

TEST_F(PageFetcherTest, AFullScratchDiskIsNamedAsSuch) {
    const test::SmallDisk disk;
    // The case is skipped, not failed, when the small tmpfs cannot be mounted. The 100000-byte
    // body is meant to fill it, which must be reported as ScratchDiskFull rather than as a generic
    // file error.
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs";
    PageFetcher fetcher;
    ScratchPage page((disk.Path() / "tmp.dat").string());
    const FetchOutcome outcome = fetcher.DownloadToFile(Url("/fault/bytes?size=100000"), page);
    EXPECT_EQ(outcome.status, FetchStatus::FileError);
    EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::ScratchDiskFull) << outcome.detail;
}

TEST_F(PageFetcherTest, StalledBodyEndsByTheStallTimeOut) {
    FetchLimits limits;
    limits.stallTime = std::chrono::seconds(1);
    PageFetcher fetcher(limits);
    LeaveEarlierPage();
    // The server sends 1500 bytes and then nothing. After one second with no data the fetch ends
    // as TimedOut, may pass on retry, and keeps the 1500 bytes.
    const FetchOutcome outcome = fetcher.DownloadToFile(Url("/fault/stall?sent=1500"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::TransportError);
    EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::TimedOut);
    EXPECT_TRUE(outcome.mayPassOnRetry);
    EXPECT_EQ(PageBytes(), Pattern(1500));
}

TEST_F(PageFetcherTest, BodyOverTheSizeCapFailsAndLeavesNoPage) {
    FetchLimits limits;
    limits.maxBodyBytes = 64 * 1024;
    PageFetcher fetcher(limits);
    struct Case {
        const char* query;
        bool fits;
    };
    // With a length the server announces, and without one (chunked).
    for (const Case& c :
         {Case{"size=65536", true}, Case{"size=65537", false}, Case{"size=65536&chunked=1", true},
          Case{"size=65537&chunked=1&piece=1000", false}, Case{"size=300000&chunked=1", false}}) {
        LeaveEarlierPage();
        const FetchOutcome outcome = fetcher.DownloadToFile(Url("/fault/bytes?") + c.query, page_);
        if (c.fits) {
            EXPECT_EQ(outcome.status, FetchStatus::Ok) << c.query << ": " << outcome.detail;
            EXPECT_EQ(PageBytes(), Pattern(65536)) << c.query;
        } else {
            EXPECT_EQ(outcome.status, FetchStatus::TransportError) << c.query;
            EXPECT_EQ(outcome.failure.kind, FetchFailure::Kind::TooLarge) << c.query;
            EXPECT_EQ(outcome.failure.sizeLimit, 64 * 1024) << c.query;
            EXPECT_TRUE(outcome.CountsAsFailure());
            EXPECT_FALSE(outcome.mayPassOnRetry) << c.query;  // it will be as large next time
            EXPECT_FALSE(HasPage()) << c.query;
        }
    }
}

// A body that trickles in above the stall rate still ends, keeping what arrived like a stall.
TEST_F(PageFetcherTest, WholeFetchDeadlineEndsADrippingBody) {
    FetchLimits limits;
    // With a two-second deadline only a handful of the 100 one-byte pieces can arrive. The page
    // must be a non-empty, correct prefix shorter than the whole body.
    limits.wholeFetchTime = std::chrono::seconds(2);
    PageFetcher fetcher(limits);
    // 1 byte every 300 ms: 3 bytes a second, over the 1 byte a second stall rate, and some
    // 30 s for the whole body.
    const FetchOutcome outcome =
        fetcher.DownloadToFile(Url("/fault/bytes?size=100&piece=1&delay_ms=300"), page_);
    EXPECT_EQ(outcome.status, FetchStatus::TransportError);
    EXPECT_TRUE(outcome.CountsAsFailure());
    const std::string kept = PageBytes();
    EXPECT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), 100u);
    EXPECT_EQ(kept, Pattern(kept.size()));
}

TEST_F(PageFetcherTest, TerminateFlagAbortsAStalledFetch) {
    struct Case {
        const char* path;
        bool fileExpected;
    };
    for (const Case& c :
         {Case{"/fault/stall?sent=1500", true}, Case{"/fault/stall?sent=0", false}}) {
        std::atomic<bool> terminate{false};
        // The stall timeout stays at its 60 s default, so only the flag, set from another thread
        // after 300 ms, can end the fetch this soon.
        PageFetcher fetcher(FetchLimits{}, &terminate);  // default stall time: 60 s
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            terminate = true;
        });
        const FetchOutcome outcome = fetcher.DownloadToFile(Url(c.path), page_);
        canceller.join();
        EXPECT_EQ(outcome.status, FetchStatus::Aborted) << c.path;
        EXPECT_FALSE(outcome.CountsAsFailure());
        // An abort keeps the bytes already received as the page: 1500 bytes after sent=1500. With
        // sent=0 there is no page at all, and in neither case does the abort count as a failure.
        EXPECT_EQ(HasPage(), c.fileExpected) << c.path;
        if (c.fileExpected) {
            EXPECT_EQ(PageBytes(), Pattern(1500));
        }
    }
}

TEST_F(PageFetcherTest, KeepsWorkingAfterFailuresOnTheSameHandle) {
    // The flag is already set before the first call, so that fetch ends as Aborted. Clearing it
    // shows the same fetcher then reports a lost connection and still completes a normal fetch
    // correctly.
    std::atomic<bool> terminate{true};
    PageFetcher fetcher(FetchLimits{}, &terminate);
    EXPECT_EQ(fetcher.DownloadToFile(Url("/fault/stall?sent=10"), page_).status,
              FetchStatus::Aborted);
    terminate = false;
    EXPECT_EQ(fetcher.DownloadToFile(Url("/fault/close"), page_).status,
              FetchStatus::TransportError);
    EXPECT_EQ(fetcher.DownloadToFile(Url("/fault/bytes?size=1234"), page_).status, FetchStatus::Ok);
    EXPECT_EQ(PageBytes(), Pattern(1234));
}

}  // namespace
}  // namespace kavrin
