#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

namespace console {

// The terminal's output, written without ever blocking: through a description of the terminal
// of the program's own, opened non-blocking, so that the shell's one stays as it was. While
// the terminal takes no more (a frozen emulator, a stalled link) the program waits on it
// together with whatever else must wake it, and can give up.
class TerminalOutput {
public:
    // The terminal on standard output; where it cannot be opened again, standard output
    // itself, whose writes may then block.
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput &) = delete;
    TerminalOutput &operator=(const TerminalOutput &) = delete;

    int fd() const { return fd_; }

    // Writes the bytes, waiting while the terminal takes none; a wait also ends when `wake`
    // becomes readable, and then the writing stops if `giveUp` says so; `giveUp` takes what made
    // it readable. Returns how many bytes
    // were written: fewer when given up or when the terminal has gone away.
    std::size_t write(std::string_view bytes, int wake, const std::function<bool()> &giveUp);
    // Writes what the terminal takes within the time, for a way out that must not hang.
    std::size_t writeWithin(std::string_view bytes, std::chrono::milliseconds limit);
    // Drops what was written but has not reached the terminal yet.
    void discardUnsent();

private:
    int fd_;
    bool ownDescription_;
};

} // namespace console
