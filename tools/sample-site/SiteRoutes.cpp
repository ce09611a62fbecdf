/*
 * Registers the sample site on an httplib server. The pages route serves result lists and venue
 * and access pages generated from SiteOptions. The /fault/ endpoints send broken, redirected,
 * truncated or slow responses for client tests. An optional request log and an HTML error handler
 * complete the set. InstallRoutes installs these in a fixed order: log, pages, faults, then error
 * handler. Both page handlers ask FlakyPages first, whose per-target counters are shared by every
 * handler thread under a mutex. Waits go through Pause, which watches the stopping flag so
 * handlers give up when the server stops.
 */
#include "tools/sample-site/SiteRoutes.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/sample-site/BodyPattern.h"
#include "tools/sample-site/SitePages.h"

namespace kavrin::sample {

namespace {

constexpr char kHtml[] = "text/html; charset=UTF-8";
// Upper bound, 1 GiB, for every size taken from a query parameter.
constexpr std::size_t kMaxFaultBody = std::size_t{1} << 30;

// Sleeps up to duration, waking early when the server stops; false when it stopped.
bool Pause(std::chrono::milliseconds duration, const std::atomic<bool>& stopping) {
    // Sleeps in slices of at most 20 ms, so a stop is noticed within about that long. When
    // stopping is already set it returns false at once, even for a zero duration.
    const auto until = std::chrono::steady_clock::now() + duration;
    while (!stopping.load()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return true;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
    }
    return false;
}

// A value that is not a number reads as 0. A leading minus wraps to a huge value, which the 1 GiB
// cap also catches.
std::size_t SizeParam(const httplib::Request& req, const char* key, std::size_t fallback) {
    if (!req.has_param(key)) {
        return fallback;
    }
    const std::size_t value = std::strtoull(req.get_param_value(key).c_str(), nullptr, 10);
    return std::min(value, kMaxFaultBody);
}

// Collects every repetition of key in order: "?st=a&st=b" gives {"a", "b"}, and an absent key
// gives an empty list.
std::vector<std::string> AllValues(const httplib::Request& req, const std::string& key) {
    std::vector<std::string> values;
    const auto [first, last] = req.params.equal_range(key);
    for (auto it = first; it != last; ++it) {
        values.push_back(it->second);
    }
    return values;
}

void SendHtml(httplib::Response& res, int status, std::string body) {
    res.status = status;
    res.set_content(std::move(body), kHtml);
}

// httplib gives a handler no way to drop its connection, so the fault path finds its own
// socket by the client's port and shuts it down; the client then sees the connection
// end before any response byte.
void DropConnection(int remotePort) {
    // Walks this process's open descriptors. The "." and ".." entries read as 0 and are passed
    // over by the fd > 2 test. Only IPv4 peers are compared. The socket is shut down rather than
    // closed, so httplib still owns the descriptor.
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (fd > 2 && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    ::closedir(fds);
}

// Splits a comma list into offsets: "3,10" gives {3, 10}, "3,,5" gives {3, 0, 5}, and a trailing
// comma adds nothing.
std::vector<std::size_t> NulOffsets(const httplib::Request& req) {
    std::vector<std::size_t> offsets;
    std::string list = req.has_param("nul") ? req.get_param_value("nul") : "";
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        offsets.push_back(std::strtoull(list.substr(start, comma - start).c_str(), nullptr, 10));
        start = comma + 1;
    }
    return offsets;
}

// Bytes come from BodyPatternByte at their absolute offsets, so pieces of any size join into the
// same stream. NUL offsets that fall inside the piece are then overwritten: offset 64, length 64
// and NUL 100 clears bytes[36].
std::string PatternBytes(std::size_t offset, std::size_t length,
                         const std::vector<std::size_t>& nuls) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = BodyPatternByte(offset + i);
    }
    for (const std::size_t nul : nuls) {
        if (nul >= offset && nul < offset + length) {
            bytes[nul - offset] = '\0';
        }
    }
    return bytes;
}

// Makes each generated page fail its first requests (SiteOptions::failFirst), counted per
// request target, so that a crawler that tries again gets every page in the end.
class FlakyPages {
public:
    // Keeps its own copy of the options.
    explicit FlakyPages(const SiteOptions& options) : options_(options) {}

    // True when this request is answered with the failure.
    bool Fail(const httplib::Request& req, httplib::Response& res) {
        // A failFirst of zero or less turns the faults off. Pages that are not chosen are never
        // counted.
        if (options_.failFirst <= 0 || !Chosen(req.path)) return false;
        {
            const std::lock_guard lock(mutex_);
            // Counts by full target, query included, so two queries for one page count separately.
            // With failFirst 2, the first two requests fail and the third passes.
            if (++requests_[req.target] > options_.failFirst) return false;
        }
        // The status is only there so httplib has something to finish with; the socket is already
        // shut down.
        if (options_.failWith == "close") {
            DropConnection(req.remote_port);
            res.status = 500;
            return true;
        }
        // failWith is read with atoi, so "503" answers with status 503 and its error page.
        const int status = std::atoi(options_.failWith.c_str());
        if (options_.retryAfter >= 0) {
            res.set_header("Retry-After", std::to_string(options_.retryAfter));
        }
        SendHtml(res, status, ErrorPage(status));
        return true;
    }

private:
    // Whether the page is one of those chosen to fail: every page, or the venue pages (not the
    // access pages) of the venues named.
    bool Chosen(const std::string& path) const {
        // An empty code list chooses every page. Otherwise the path must equal "/wedding/<code>/"
        // exactly, which leaves the access pages out.
        if (options_.failCodes.empty()) return true;
        return std::any_of(
            options_.failCodes.begin(), options_.failCodes.end(),
            [&path](const std::string& code) { return path == "/wedding/" + code + "/"; });
    }

    const SiteOptions options_;
    std::mutex mutex_;
    std::map<std::string, int> requests_;
};

void InstallPages(httplib::Server& server, const SiteOptions& options,
                  const std::atomic<bool>& stopping) {
    const auto delay = std::chrono::milliseconds(options.pageDelayMs);
    // One FlakyPages is shared by both page handlers through copies of this pointer, so their
    // counters are the same table. The lambdas copy the options and hold stopping by reference.
    const auto flaky = std::make_shared<FlakyPages>(options);
    server.Get("/wedding/clientList/",
               [=, &stopping](const httplib::Request& req, httplib::Response& res) {
                   // Faults come before the prefecture is checked, so any list request can fail
                   // first.
                   if (flaky->Fail(req, res)) return;
                   // A missing or non-numeric tdfkn reads as 0 and gets the 404 below, as does a
                   // stop during the delay.
                   const int prefecture = std::atoi(req.get_param_value("tdfkn").c_str());
                   if (prefecture < 1 || prefecture > kPrefectureCount || !Pause(delay, stopping)) {
                       return SendHtml(res, 404, ErrorPage(404));
                   }
                   const CategoryFilter filter{AllValues(req, "st"), AllValues(req, "ht"),
                                               AllValues(req, "tkch")};
                   SendHtml(res, 200, ResultListPage(options, prefecture, filter));
               });
    server.Get(R"(/wedding/([a-z0-9]+)/(access/)?)", [=, &stopping](const httplib::Request& req,
                                                                    httplib::Response& res) {
        // Allows kMostAddedVenues beyond venuesPerArea, so the codes of venues added by later
        // editions parse too.
        const auto id =
            ParseVenueCode(req.matches[1].str(), options.venuesPerArea + kMostAddedVenues);
        const auto venue =
            id ? VenueInEdition(options, id->prefecture, id->index) : std::optional<Venue>();
        // Only venues the edition shows can fail first, so unknown codes go straight to 404
        // without being counted.
        if (venue && flaky->Fail(req, res)) return;
        if (!venue || !Pause(delay, stopping)) {
            return SendHtml(res, 404, ErrorPage(404));
        }
        // The second group matched means the path ended in "access/".
        SendHtml(res, 200, req.matches[2].matched ? AccessPage(*venue) : VenuePage(*venue));
    });
    // A venue's address without the closing "/" (as counter-only rows give it).
    server.Get(R"(/wedding/([a-z0-9]+))", [](const httplib::Request& req, httplib::Response& res) {
        // req.path has no query, so the redirect keeps only the path with "/" added.
        res.set_redirect(req.path + "/", 301);
    });
}

void InstallFaults(httplib::Server& server, const std::atomic<bool>& stopping) {
    // Any three digits are sent as the status. retry_after is copied into the header as given.
    server.Get(R"(/fault/status/(\d{3}))", [](const httplib::Request& req, httplib::Response& res) {
        const int status = std::atoi(req.matches[1].str().c_str());
        if (req.has_param("retry_after")) {
            res.set_header("Retry-After", req.get_param_value("retry_after"));
        }
        SendHtml(res, status, ErrorPage(status));
    });
    server.Get("/fault/close", [](const httplib::Request& req, httplib::Response& res) {
        DropConnection(req.remote_port);
        res.status = 500;
    });
    // The request as the server saw it: the target as sent, then one "Name: value" per header.
    server.Get(R"(/fault/echo.*)", [](const httplib::Request& req, httplib::Response& res) {
        // The server adds its own connection entries to the headers; they are left out so that
        // only what the client sent is echoed.
        std::string echo = req.method + " " + req.target + "\n";
        for (const auto& [name, value] : req.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                name != "LOCAL_PORT") {
                echo += name + ": " + value + "\n";
            }
        }
        res.set_content(echo, "text/plain");
    });
    // A 200 answer with an empty HTML body.
    server.Get("/fault/empty",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("", kHtml); });
    server.Get("/fault/redirect", [](const httplib::Request& req, httplib::Response& res) {
        // Without a to parameter the redirect target is empty.
        res.set_redirect(req.get_param_value("to"), 302);
    });
    server.Get(
        R"(/fault/redirect-chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // Counts down one step per redirect: /fault/redirect-chain/3 goes through 2, 1 and 0,
            // three redirects, before the text.
            const int left = std::atoi(req.matches[1].str().c_str());
            if (left > 0) {
                return res.set_redirect("/fault/redirect-chain/" + std::to_string(left - 1), 302);
            }
            res.set_content("end of the chain\n", "text/plain");
        });
    server.Get("/fault/truncated", [](const httplib::Request& req, httplib::Response& res) {
        // Announces size bytes (default 5000) but sends only sent bytes (default 2000, never more
        // than size), then ends the connection.
        const std::size_t size = SizeParam(req, "size", 5000);
        const std::size_t sent = std::min(SizeParam(req, "sent", 2000), size);
        res.set_content_provider(
            size, "text/plain", [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset >= sent) {
                    return false;  // closes the connection mid-body
                }
                // Writes everything still owed in one call.
                const std::string bytes = PatternBytes(offset, sent - offset, {});
                return sink.write(bytes.data(), bytes.size());
            });
    });
    server.Get("/fault/bytes", [&stopping](const httplib::Request& req, httplib::Response& res) {
        const std::size_t size = SizeParam(req, "size", 2500);
        // The piece size is at least one byte, so the body always advances.
        const std::size_t piece = std::max<std::size_t>(1, SizeParam(req, "piece", 64 * 1024));
        const auto delay = std::chrono::milliseconds(SizeParam(req, "delay_ms", 0));
        // Shared so that every copy of provide reads one list.
        const auto nuls = std::make_shared<const std::vector<std::size_t>>(NulOffsets(req));
        const auto provide = [size, piece, delay, nuls, &stopping](std::size_t offset,
                                                                   httplib::DataSink& sink) {
            // The delay comes before every piece except the first.
            if (offset > 0 && !Pause(delay, stopping)) {
                return false;
            }
            // The last piece is whatever remains: size 2500 with piece 1000 sends 1000, 1000, then
            // 500.
            const std::string bytes = PatternBytes(offset, std::min(piece, size - offset), *nuls);
            return sink.write(bytes.data(), bytes.size());
        };
        // chunked=1: no Content-Length, so the client learns the size only as bytes arrive.
        if (req.get_param_value("chunked") == "1") {
            return res.set_chunked_content_provider(
                "application/octet-stream",
                [size, provide](std::size_t offset, httplib::DataSink& sink) {
                    // Once size bytes are out, the chunked stream is ended with done().
                    if (offset < size) return provide(offset, sink);
                    sink.done();
                    return true;
                });
        }
        res.set_content_provider(
            size, "application/octet-stream",
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return provide(offset, sink);
            });
    });
    server.Get("/fault/stall", [&stopping](const httplib::Request& req, httplib::Response& res) {
        // Announces sent plus 1000 bytes, sends the first sent (default 1000), then goes silent
        // for up to seconds (default 3600). When the silence ends, or the server stops, it closes
        // the connection.
        const std::size_t sent = SizeParam(req, "sent", 1000);
        const auto silence = std::chrono::seconds(SizeParam(req, "seconds", 3600));
        res.set_content_provider(
            sent + 1000, "text/plain",
            [sent, silence, &stopping](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset < sent) {
                    const std::string bytes = PatternBytes(offset, sent - offset, {});
                    return sink.write(bytes.data(), bytes.size());
                }
                Pause(silence, stopping);
                return false;
            });
    });
}

}  // namespace

// One line per request answered: "GET /wedding/kv13a004/ 200", written through at once so
// that a test reading it after a kill of the crawler finds every request the site answered.
void InstallRequestLog(httplib::Server& server, const std::string& path) {
    // Opens for appending, so several runs add to one file. A file that cannot be opened stops the
    // install with an exception.
    std::FILE* opened = std::fopen(path.c_str(), "a");
    if (opened == nullptr) {
        throw std::runtime_error("cannot open the request log " + path);
    }
    // The file is closed with fclose when the last copy of the logger goes away.
    const std::shared_ptr<std::FILE> log(opened, std::fclose);
    const auto mutex = std::make_shared<std::mutex>();
    server.set_logger([log, mutex](const httplib::Request& req, const httplib::Response& res) {
        // Handler threads log at the same time; the lock keeps each line whole.
        const std::lock_guard lock(*mutex);
        std::fprintf(log.get(), "%s %s %d\n", req.method.c_str(), req.target.c_str(), res.status);
        std::fflush(log.get());
    });
}

void InstallRoutes(httplib::Server& server, const SiteOptions& options,
                   const std::atomic<bool>& stopping) {
    // The log goes first, then pages, then faults; the error handler comes last.
    if (!options.requestLog.empty()) InstallRequestLog(server, options.requestLog);
    InstallPages(server, options, stopping);
    InstallFaults(server, stopping);
    // Every other error answer gets an HTML page, as a real site's would.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Only answers that have no body yet get the page, such as unmatched routes. Pages sent
        // through SendHtml keep their own body.
        if (res.body.empty()) {
            res.set_content(ErrorPage(res.status), kHtml);
        }
    });
}

}  // namespace kavrin::sample
