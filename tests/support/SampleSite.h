#pragma once

// SampleSite: runs kavrin-sample-site for one test (or one suite) as a child process.
//
//   kavrin::test::SampleSite site;                       // default site
//   kavrin::test::SampleSite slow({"--page-delay-ms", "200", "--venues-per-area", "5"});
//   std::string url = site.Root() + "/wedding/kv13a004/";  // "http://127.0.0.1:PORT/..."
//
// The constructor starts the server with "--port 0" plus the given arguments, and returns
// once it listens (it reads the port from the server's first line of output); it throws
// std::runtime_error when the server does not come up within 10 s. The destructor stops
// the server (SIGTERM, then SIGKILL after 5 s) and waits for it. If the test process dies,
// the server gets SIGTERM from the kernel, so no server outlives its test.
//
// Server options: --seed S (same seed, same site; default 1), --venues-per-area K
// (default 24), --page-delay-ms D (a pause before every list, venue and access page),
// --edition N (the same site later: from 2 on, some venues dropped, some added, one detail of
// some changed, all chosen from the seed and the edition), --request-log FILE (appends
// "METHOD TARGET STATUS" for every request answered, written through at once); faults:
// --fail-first N [--fail-with STATUS|close] [--retry-after S] (every page fails N times first;
// with --fail-codes kv13a003,... only those venues' venue pages),
// --unreadable-count, --missing-count, --short-list LIST (prefecture codes whose result list
// has a count that is no number, no count line, or a count 10 above what it lists).

#include <sys/types.h>

#include <string>
#include <vector>

namespace kavrin::test {

class SampleSite {
public:
    explicit SampleSite(const std::vector<std::string>& extraArgs = {});
    ~SampleSite();
    SampleSite(const SampleSite&) = delete;
    SampleSite& operator=(const SampleSite&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT", without a closing "/": a value for SiteRoot.
    std::string Root() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace kavrin::test
