/*
 * Starts the sample site as a child process with "--port 0" and its standard output on a pipe,
 * then reads the port from the first line the child prints. When the object goes, the child gets
 * SIGTERM, and SIGKILL if it has not exited. ReadFirstLine and WaitForExit put time limits on the
 * start and on the graceful stop.
 */
#include "tests/support/SampleSite.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/WaitUntil.h"

namespace kavrin::test {

namespace {

constexpr int kStartTimeoutMs = 10'000;
constexpr std::chrono::milliseconds kStopGrace = std::chrono::seconds(5);

// Reads the server's first output line (its port) within the start time-out.
std::string ReadFirstLine(int fd) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Each pass polls only for the time still left, so the whole read stays within 10 s. A
    // time-out, a poll error, end of file or a read error ends the loop with what was read so far,
    // which may hold no newline.
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    // Bytes after the first newline are dropped. With no newline, all bytes read are returned, and
    // the constructor's atoi judges them.
    return line.substr(0, line.find('\n'));
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds grace) {
    return WaitUntil(
        [pid] {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            // A negative result, as when the child is already reaped, also counts as gone, so the
            // wait does not spin until its limit.
            return done == pid || done < 0;
        },
        grace);
}

}  // namespace

SampleSite::SampleSite(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{KAVRIN_SAMPLE_SITE_EXE, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // The pointers point into args, so args must not change before execv.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int output[2];
    // O_CLOEXEC keeps both pipe ends out of other programs' exec. dup2 does not copy the flag, so
    // the server keeps its standard output.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("SampleSite: pipe failed");
    }
    // Taken before fork, so the child can tell whether the parent died before PR_SET_PDEATHSIG
    // took effect.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that is already gone would never send the death signal, so the child quits
        // instead of starting an orphan server.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::dup2(output[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    if (pid_ < 0) {
        ::close(output[0]);
        throw std::runtime_error("SampleSite: fork failed");
    }
    // Our write end is already closed, so this read sees end of file if the child exits without
    // printing.
    const std::string line = ReadFirstLine(output[0]);
    // The server prints nothing more; closing our end keeps no descriptor per site.
    ::close(output[0]);
    // atoi gives 0 for text without a leading number, such as the empty line after a time-out, and
    // the check below treats that as a failed start.
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("SampleSite: the server did not start: '" + line + "'");
    }
}

SampleSite::~SampleSite() {
    ::kill(pid_, SIGTERM);
    // WaitForExit reaps the child if it exits within five seconds. Otherwise SIGKILL and a
    // blocking waitpid make sure it is gone and reaped.
    if (!WaitForExit(pid_, kStopGrace)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string SampleSite::Root() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace kavrin::test
