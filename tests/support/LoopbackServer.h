#pragma once

// LoopbackServer: an HTTP server a test makes up itself, run in a thread of the test process
// on a loopback address and a free port (the sample site serves the standard pages).
//
//   kavrin::test::LoopbackServer server([](httplib::Server& http, const auto&) {
//       http.Get("/page", [](const httplib::Request&, httplib::Response& res) {
//           res.set_content("<html></html>", "text/html");
//       });
//   });
//   std::string url = server.Root() + "/page";  // "http://127.0.0.1:PORT/page"
//
// host may be any loopback address ("127.0.0.2", "::1"); the constructor throws
// std::runtime_error when it cannot listen there. install gets the server's stopping flag: a
// handler that holds its answer back must return once it is raised. The destructor raises
// it, then stops the server and joins its thread.

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kavrin::test {

class LoopbackServer {
public:
    using Install = std::function<void(httplib::Server&, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(const Install& install, std::string host = "127.0.0.1");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://HOST:PORT" (an IPv6 address in brackets), without a closing "/".
    std::string Root() const;
    // "HOST:PORT" as it stands in a URL.
    std::string Authority() const;

private:
    std::string host_;
    std::atomic<bool> stopping_{false};
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace kavrin::test
