// kavrin-sample-site: a stand-in for the venue site, on 127.0.0.1 only, for the demo,
// the tests and the benchmarks.
//
//   kavrin-sample-site [--port N] [--seed S] [--venues-per-area K] [--page-delay-ms D]
//                      [--edition N] [--request-log FILE]
//                      [--fail-first N] [--fail-codes CODES] [--fail-with STATUS|close]
//                      [--retry-after S] [--unreadable-count LIST] [--missing-count LIST]
//                      [--short-list LIST]
//   kavrin-sample-site --help | --version
//
// --edition N (2 and up): the site some time later, with venues dropped, added and changed
// (SiteData.h says how). --request-log FILE: one line per request answered, appended.
// --fail-first N: every list, venue and access page fails its first N requests (with
// --fail-with, default 503, and a Retry-After of --retry-after seconds when given). The list
// options take prefecture codes ("13,27"): an unreadable count, no count line, or a count 10
// above the venues listed.
//
// Prints the port it listens on as its first (and only) line on stdout, then serves until
// SIGTERM or SIGINT. --port 0 (the default) picks a free port.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/sample-site/SiteData.h"
#include "tools/sample-site/SiteRoutes.h"

namespace {

struct CommandLine {
    int port = 0;
    kavrin::sample::SiteOptions site;
};

constexpr auto kUsage =
    "usage: kavrin-sample-site [--port N] [--seed S] [--venues-per-area K] [--page-delay-ms D]\n"
    "         [--edition N] [--request-log FILE]\n"
    "         [--fail-first N] [--fail-codes CODES] [--fail-with STATUS|close] [--retry-after S]\n"
    "         [--unreadable-count LIST] [--missing-count LIST] [--short-list LIST]\n";

constexpr auto kHelp =
    "\n"
    "Serves sample venue pages on 127.0.0.1 for the tests, the demo and the benchmarks.\n"
    "Prints the port as its first line, then serves until SIGTERM or SIGINT.\n"
    "\n"
    "  --port N             port to listen on; 0 (default) picks a free one\n"
    "  --seed S             seed of the generated venues, default 1\n"
    "  --venues-per-area K  venues listed per prefecture, default 24\n"
    "  --page-delay-ms D    pause before answering each page, default 0\n"
    "  --edition N          the site some time later (default 1, as first generated): from 2 on,\n"
    "                       each edition drops about 1 venue in 20, changes one detail of about\n"
    "                       1 in 10 (name, food price, parking or enquiry hours) and adds up to\n"
    "                       2 venues per prefecture, all chosen from the seed and the edition\n"
    "  --request-log FILE   append \"METHOD TARGET STATUS\" for every request answered\n"
    "\n"
    "Fault paths for the tests:\n"
    "  --fail-first N       every list, venue and access page fails its first N requests\n"
    "  --fail-codes CODES   only the venue and access pages of these venues "
    "(\"kv13a003,kv27a005\")\n"
    "  --fail-with S        how they fail: an HTTP status (default 503) or close\n"
    "  --retry-after S      a Retry-After of S seconds on those failures\n"
    "  --unreadable-count L result lists of prefectures L (\"13,27\") with an unreadable count\n"
    "  --missing-count L    ... with no count line\n"
    "  --short-list L       ... announcing 10 venues more than they list\n"
    "\n"
    "  --help, --version    show this help or the version\n";

[[noreturn]] void Usage(const char* problem) {
    std::cerr << "kavrin-sample-site: " << problem << "\n" << kUsage;
    std::exit(2);
}

[[noreturn]] void Answer(const std::string& text) {
    std::cout << text;
    std::exit(0);
}

long long NumberArg(int argc, char** argv, int& i, long long low, long long high) {
    if (i + 1 >= argc) {
        Usage("missing value");
    }
    char* end = nullptr;
    const long long value = std::strtoll(argv[++i], &end, 10);
    if (*end != '\0' || value < low || value > high) {
        Usage("bad value");
    }
    return value;
}

std::string TextArg(int argc, char** argv, int& i) {
    if (i + 1 >= argc) {
        Usage("missing value");
    }
    return argv[++i];
}

// "13,27": prefecture codes.
std::vector<int> PrefectureList(const std::string& text) {
    std::vector<int> prefectures;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const int prefecture = std::atoi(text.substr(start, comma - start).c_str());
        if (prefecture < 1 || prefecture > kavrin::sample::kPrefectureCount) {
            Usage("bad prefecture code");
        }
        prefectures.push_back(prefecture);
        start = comma + 1;
    }
    return prefectures;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            Answer(std::string(kUsage) + kHelp);
        } else if (option == "--version") {
            Answer("kavrin-sample-site " KAVRIN_VERSION "\n");
        } else if (option == "--port") {
            line.port = static_cast<int>(NumberArg(argc, argv, i, 0, 65535));
        } else if (option == "--seed") {
            line.site.seed = static_cast<std::uint64_t>(NumberArg(argc, argv, i, 0, 1LL << 62));
        } else if (option == "--venues-per-area") {
            line.site.venuesPerArea = static_cast<int>(NumberArg(argc, argv, i, 0, 100000));
        } else if (option == "--page-delay-ms") {
            line.site.pageDelayMs = static_cast<int>(NumberArg(argc, argv, i, 0, 600000));
        } else if (option == "--edition") {
            line.site.edition = static_cast<int>(NumberArg(argc, argv, i, 1, 1000));
        } else if (option == "--request-log") {
            line.site.requestLog = TextArg(argc, argv, i);
        } else if (option == "--fail-first") {
            line.site.failFirst = static_cast<int>(NumberArg(argc, argv, i, 0, 100));
        } else if (option == "--fail-codes") {
            const std::string codes = TextArg(argc, argv, i);
            for (std::size_t start = 0; start < codes.size();) {
                const std::size_t comma = std::min(codes.find(',', start), codes.size());
                line.site.failCodes.push_back(codes.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (option == "--fail-with") {
            line.site.failWith = TextArg(argc, argv, i);
            if (line.site.failWith != "close" &&
                (std::atoi(line.site.failWith.c_str()) < 400 || line.site.failWith.size() != 3)) {
                Usage("--fail-with takes an HTTP status from 400 up or close");
            }
        } else if (option == "--retry-after") {
            line.site.retryAfter = static_cast<int>(NumberArg(argc, argv, i, 0, 86400));
        } else if (option == "--unreadable-count") {
            line.site.unreadableCount = PrefectureList(TextArg(argc, argv, i));
        } else if (option == "--missing-count") {
            line.site.missingCount = PrefectureList(TextArg(argc, argv, i));
        } else if (option == "--short-list") {
            line.site.shortList = PrefectureList(TextArg(argc, argv, i));
        } else {
            Usage(("unknown option " + option).c_str());
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);

    // Stop signals are taken by one thread with sigwait; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);  // clients that hang up must not end the server

    std::atomic<bool> stopping{false};
    httplib::Server server;
    server.set_keep_alive_max_count(100000);
    server.set_tcp_nodelay(true);
    try {
        kavrin::sample::InstallRoutes(server, line.site, stopping);
    } catch (const std::exception& error) {
        std::cerr << "kavrin-sample-site: " << error.what() << "\n";
        return 1;
    }

    const int port = line.port == 0
                         ? server.bind_to_any_port("127.0.0.1")
                         : (server.bind_to_port("127.0.0.1", line.port) ? line.port : -1);
    if (port <= 0) {
        std::cerr << "kavrin-sample-site: cannot listen on 127.0.0.1:" << line.port << "\n";
        return 1;
    }
    std::cout << port << std::endl;

    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stopping = true;
        server.stop();
    });
    const bool served = server.listen_after_bind();
    if (!stopping.exchange(true)) {
        pthread_kill(signalWaiter.native_handle(), SIGTERM);  // wake the waiter to finish
    }
    signalWaiter.join();
    return served ? 0 : 1;
}
