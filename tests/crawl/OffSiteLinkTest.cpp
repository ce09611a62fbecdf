// A whole run over HTTP whose venue page links its access page to another port: nothing may
// reach that port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "common/text/PageLines.h"
#include "common/text/Utf8ToAnsi.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/crawl/Pages.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackServer.h"

namespace kavrin::test {
namespace {

// A loopback port that listens but never accepts: a connection attempt stays queued, so the
// test can tell afterwards whether anything tried to reach it.
class TrapPort {
public:
    TrapPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on a loopback port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~TrapPort() { ::close(fd_); }
    TrapPort(const TrapPort&) = delete;
    TrapPort& operator=(const TrapPort&) = delete;

    int Port() const { return port_; }
    bool Reached() const {
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    int fd_;
    int port_ = 0;
};

// The site: one prefecture with one venue whose access link is accessLink.
void InstallLinkingSite(httplib::Server& http, const std::string& accessLink) {
    http.Get("/wedding/clientList/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ListPage("1件中", Entry("/wedding/abc123/?from=list", "x")),
                        "text/html; charset=UTF-8");
    });
    http.Get("/wedding/abc123/", [accessLink](const httplib::Request&, httplib::Response& res) {
        res.set_content(Lines({"<html>", "<a href=\"" + accessLink + "\" class=\"x_accessTel\">",
                               "<dt>担当</dt>", "<dd>田中", "</dd>", "</html>"}),
                        "text/html; charset=UTF-8");
    });
}

TEST(OffSiteLink, NoRequestGoesToAnotherPort) {
    const TrapPort trap;
    const std::string elsewhere = "127.0.0.1:" + std::to_string(trap.Port());
    for (const std::string& link : {"@" + elsewhere + "/wedding/abc123/access/",
                                    "http://" + elsewhere + "/wedding/abc123/access/"}) {
        const LoopbackServer site(
            [&](httplib::Server& http, const auto&) { InstallLinkingSite(http, link); });
        CrawlFixture f;  // for its settings, host and output folder; pages come over HTTP
        f.settings.siteRoot = site.Root();
        f.settings.areaTicked[12] = true;
        // Should a request go out, the trap never answers; the run must still end.
        f.settings.fetchLimits.wholeFetchTime = std::chrono::seconds(2);
        {
            TMyThread worker(f.host, f.settings);
            worker.Start();
            worker.WaitFor();
        }

        EXPECT_FALSE(trap.Reached()) << link;
        EXPECT_EQ(f.host.outcome.failedPages, 0) << link;
        const auto lines = SplitPageLines(ReadBytes(f.settings.outputPath));
        ASSERT_EQ(lines.size(), 2u) << link;
        EXPECT_EQ(AnsiToUtf8(lines[1]),
                  Row({{0, "abc123"}, {23, "田中"}, {27, site.Root() + "/wedding/abc123/"}}))
            << link;
    }
}

}  // namespace
}  // namespace kavrin::test
