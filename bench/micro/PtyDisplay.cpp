/*
 * Puts this process's standard input and output on the slave side of a pseudo-terminal, while a
 * reader thread empties the master side. draw lets the terminal code write a frame; takeFrame
 * writes an end marker after it and sleeps until the reader has found that marker. The mutex
 * guards the frame and its ready flag, which pass between the two threads. A second thread can
 * type into the master meanwhile.
 */
#include "PtyDisplay.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace bench {

namespace {

// Written after each frame to tell where it ends; the terminal code never writes an application
// program command string.
constexpr std::string_view frameEnd = "\033_bench-frame-end\033\\";
constexpr int pollSliceMs = 50;
constexpr std::size_t readSize = 65536;

[[noreturn]] void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes; the rest goes round again.
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write to the pseudo-terminal");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

PtyDisplay::PtyDisplay(console::ColourChoice colours) {
    winsize size{};
    size.ws_row = console::screenRows;
    size.ws_col = console::screenColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    // Reading starts before anything is drawn, since a writer blocks once the pseudo-terminal's
    // buffer is full.
    reader_ = std::thread([this] { readMaster(); });

    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    // Sends out text still buffered for the real output before the descriptor changes under it.
    std::fflush(stdout);
    if (savedInput_ < 0 || savedOutput_ < 0 || dup2(slave_, STDIN_FILENO) < 0 ||
        dup2(slave_, STDOUT_FILENO) < 0) {
        fail("dup2");
    }
    setenv("TERM", "xterm-256color", 1);
    console::TerminalSettings settings;
    settings.colours = colours;
    terminal_ = std::make_unique<console::TerminfoTerminal>(clock_, settings);
}

// The terminal code is restored and flushed while the pseudo-terminal is still standard output and
// the reader still runs; only then do the saved descriptors come back.
PtyDisplay::~PtyDisplay() {
    finishTyping();
    terminal_->restore();
    terminal_.reset();
    std::fflush(stdout);
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    close(savedInput_);
    close(savedOutput_);
    stopping_ = true;
    reader_.join();
    close(slave_);
    close(master_);
}

void PtyDisplay::readMaster() {
    std::string buffer(readSize, '\0');
    while (!stopping_) {
        pollfd readable{master_, POLLIN, 0};
        // The time limit lets the loop look at stopping_ again even when nothing arrives.
        if (poll(&readable, 1, pollSliceMs) <= 0) {
            continue;
        }
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count <= 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        // The marker can be split between two reads, so the search starts one marker length, 19
        // bytes, before the new data: at 81 with 100 bytes pending.
        const std::size_t searchFrom =
            pending_.size() > frameEnd.size() ? pending_.size() - frameEnd.size() : 0;
        pending_.append(buffer.data(), static_cast<std::size_t>(count));
        const std::size_t end = pending_.find(frameEnd, searchFrom);
        if (end != std::string::npos) {
            frame_ = pending_.substr(0, end);
            pending_.erase(0, end + frameEnd.size());
            frameReady_ = true;
            frameEnded_.notify_one();
        }
    }
}

void PtyDisplay::draw(const console::Screen &screen) {
    terminal_->show(screen);
}

std::string PtyDisplay::takeFrame() {
    writeAll(STDOUT_FILENO, frameEnd);
    std::unique_lock lock(mutex_);
    frameEnded_.wait(lock, [this] { return frameReady_; });
    frameReady_ = false;
    return std::move(frame_);
}

void PtyDisplay::startTyping(std::string bytes) {
    // Assigning to a thread that is still joinable would end the process.
    finishTyping();
    typist_ = std::thread([this, bytes = std::move(bytes)] { writeAll(master_, bytes); });
}

void PtyDisplay::finishTyping() {
    if (typist_.joinable()) {
        typist_.join();
    }
}

} // namespace bench
