/*
 * Writes bytes to the terminal through a non-blocking descriptor and waits with poll when it takes
 * none. Both public writes share one loop, writeWaiting, and differ in the wait they hand it: one
 * also watches a second descriptor and may give up, the other keeps to a deadline. Either may stop
 * early, so callers compare the returned count with the length they passed.
 */
#include "console/terminal/TerminalOutput.hpp"

#include <cerrno>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

constexpr int openFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

// A new open file description of the terminal, so that O_NONBLOCK on it is the program's
// alone: the shell shares the one on standard output, and would find it non-blocking after a
// crash.
int openTerminalAgain() {
    // Opening the /proc link gives a new description, where dup would share the flags of the old
    // one. If that fails the terminal's name is tried, and -1 makes the constructor fall back to
    // standard output.
    const int fd = open("/proc/self/fd/1", openFlags);
    if (fd >= 0) {
        return fd;
    }
    char name[PATH_MAX];
    if (ttyname_r(STDOUT_FILENO, name, sizeof name) == 0) {
        return open(name, openFlags);
    }
    return -1;
}

enum class Outcome { written, wait, gone };

Outcome writeSome(int fd, std::string_view &bytes) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
        return Outcome::written;
    }
    if (errno == EINTR) {
        // Nothing was removed from the bytes, so the loop simply tries the same write again
        // without waiting.
        return Outcome::written;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return Outcome::wait;
    }
    return Outcome::gone;
}

// Writes what the terminal takes; while it takes nothing, waits as `waitWritable` does, which
// says whether to go on.
std::size_t writeWaiting(int fd, std::string_view bytes,
                         const std::function<bool()> &waitWritable) {
    const std::size_t length = bytes.size();
    while (!bytes.empty()) {
        const Outcome outcome = writeSome(fd, bytes);
        if (outcome == Outcome::gone) {
            break;
        }
        if (outcome == Outcome::wait && !waitWritable()) {
            break;
        }
    }
    // What is left in bytes was not taken: of 100 bytes with 30 left, 70 were written.
    return length - bytes.size();
}

bool failed(const pollfd &polled) {
    return (polled.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

} // namespace

TerminalOutput::TerminalOutput() : fd_(openTerminalAgain()), ownDescription_(fd_ >= 0) {
    if (!ownDescription_) {
        fd_ = STDOUT_FILENO;
    }
}

TerminalOutput::~TerminalOutput() {
    if (ownDescription_) {
        close(fd_);
    }
}

std::size_t TerminalOutput::write(std::string_view bytes, int wake,
                                  const std::function<bool()> &giveUp) {
    return writeWaiting(fd_, bytes, [&] {
        pollfd waitOn[2] = {{fd_, POLLOUT, 0}, {wake, POLLIN, 0}};
        const int ready = poll(waitOn, 2, -1);
        if (ready < 0) {
            // An interrupted poll goes back to the write, which reports a full terminal again if
            // it still is one.
            return errno == EINTR;
        }
        if (failed(waitOn[0])) {
            return false;
        }
        // giveUp is asked only when wake is readable. If it left wake readable and answered false,
        // the next poll would return at once and the loop would spin.
        return !((waitOn[1].revents & POLLIN) && giveUp());
    });
}

std::size_t TerminalOutput::writeWithin(std::string_view bytes, std::chrono::milliseconds limit) {
    using std::chrono::steady_clock;
    // Fixed once, before the loop, so that the limit covers all the waits together and not each
    // one.
    const auto deadline = steady_clock::now() + limit;
    return writeWaiting(fd_, bytes, [&] {
        // Rounded up, so that 0.4 ms left waits 1 ms; rounding down would give 0 and end the wait
        // early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd output{fd_, POLLOUT, 0};
        const int ready = poll(&output, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            return errno == EINTR;
        }
        return ready > 0 && !failed(output);
    });
}

void TerminalOutput::discardUnsent() {
    tcflush(fd_, TCOFLUSH);
}

} // namespace console
