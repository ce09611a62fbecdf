/*
 * Runs an httplib server on a background thread. The constructor lets the caller install handlers,
 * binds a free port on host_, starts listening and waits until the server runs. The destructor
 * raises stopping_ before it stops and joins, so a handler that is holding back its answer can
 * return.
 */
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace kavrin::test {

LoopbackServer::LoopbackServer(const Install& install, std::string host)
    : host_(std::move(host)), server_(std::make_unique<httplib::Server>()) {
    install(*server_, stopping_);
    port_ = server_->bind_to_any_port(host_);
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + host_);
    // The thread only serves. Binding happens above, so port_ is known before any request can
    // arrive.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server that is already running.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    stopping_.store(true);
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::Authority() const {
    const bool ipv6 = host_.find(':') != std::string::npos;
    return (ipv6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

std::string LoopbackServer::Root() const {
    return "http://" + Authority();
}

}  // namespace kavrin::test
