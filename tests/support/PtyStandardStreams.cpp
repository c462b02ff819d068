/*
 * Puts the slave end of a pseudo-terminal in place of standard input and output, and plays the
 * terminal at the master end. A background thread drains the master into a buffer, so that a
 * program writing a lot does not stall on a full terminal. Callers share that buffer with the
 * thread under one mutex, and each arrival wakes whoever waits for a marker.
 */
#include "PtyStandardStreams.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace testing_support {

namespace {

constexpr int pollSliceMs = 20;
constexpr std::size_t readSize = 65536;

// Reads errno, so it must come straight after the failing call.
[[noreturn]] void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

winsize sizeOf(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    return size;
}

} // namespace

PtyStandardStreams::PtyStandardStreams(int rows, int columns, const char *term) {
    winsize size = sizeOf(rows, columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    reader_ = std::thread([this] { readMaster(); });
    // Text still buffered for the old output must leave before the swap, or it would turn up in
    // the pseudo-terminal.
    std::fflush(stdout);
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    if (savedInput_ < 0 || savedOutput_ < 0 || dup2(slave_, STDIN_FILENO) < 0 ||
        dup2(slave_, STDOUT_FILENO) < 0) {
        fail("dup2");
    }
    if (const char *before = std::getenv("TERM")) {
        hadTerm_ = true;
        savedTerm_ = before;
    }
    setenv("TERM", term, 1);
}

PtyStandardStreams::~PtyStandardStreams() {
    std::fflush(stdout);
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    close(savedInput_);
    close(savedOutput_);
    if (hadTerm_) {
        setenv("TERM", savedTerm_.c_str(), 1);
    } else {
        unsetenv("TERM");
    }
    // The reader sees the flag within about one poll slice of 20 ms. Both descriptors stay open
    // until it has ended, since it still polls the master.
    stopping_ = true;
    reader_.join();
    close(slave_);
    close(master_);
}

void PtyStandardStreams::resize(int rows, int columns) {
    const winsize size = sizeOf(rows, columns);
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
        fail("TIOCSWINSZ");
    }
    raise(SIGWINCH);
}

void PtyStandardStreams::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = write(master_, bytes.data(), bytes.size());
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write to the pseudo-terminal");
        }
        // The terminal may take only part of the bytes; the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::string PtyStandardStreams::written() {
    const std::lock_guard lock(mutex_);
    return written_;
}

std::string PtyStandardStreams::takeWrittenUpTo(std::string_view marker) {
    std::unique_lock lock(mutex_);
    std::size_t end = std::string::npos;
    arrived_.wait(lock, [&] {
        end = written_.find(marker);
        return end != std::string::npos;
    });
    // With "ab>cd" kept and ">" as the marker, this gives "ab" and leaves "cd" for the next call.
    std::string before = written_.substr(0, end);
    written_.erase(0, end + marker.size());
    return before;
}

void PtyStandardStreams::readMaster() {
    std::string buffer(readSize, '\0');
    while (!stopping_) {
        pollfd readable{master_, POLLIN, 0};
        if (poll(&readable, 1, pollSliceMs) <= 0) {
            continue;
        }
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            const std::lock_guard lock(mutex_);
            written_.append(buffer.data(), static_cast<std::size_t>(count));
            arrived_.notify_all();
        }
    }
}

} // namespace testing_support
