#pragma once

#include "PtyChild.hpp"
#include "TerminalScreen.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pty {

// A program in a pseudo-terminal with a terminal emulator on the other side: every byte it
// writes is kept and shown on the emulator's screen, and what the emulator answers (to a
// status query, say) goes back to the program, as with a real terminal.
class ProgramInTerminal {
public:
    // How long to wait at a time while something else is awaited.
    static constexpr std::chrono::milliseconds slice{10};

    ProgramInTerminal(int rows, int columns);

    void start(const ChildCommand &command);
    bool started() const { return child_ != nullptr; }
    PtyChild &child();
    const PtyChild &child() const;
    TerminalScreen &screen() { return screen_; }
    const TerminalScreen &screen() const { return screen_; }
    const std::string &output() const { return output_; }

    // The next output, taken as described above (at most `most` bytes of it, where given);
    // nothing when none came by the deadline.
    std::optional<Arrival> take(Instant deadline, std::optional<std::size_t> most = {});
    // Everything that has come so far.
    void takeWaiting();
    // Bytes as the terminal sends them. While its input is full the output is taken, so that
    // a program that is writing can go on to read.
    void send(std::string_view bytes);
    void resize(int rows, int columns);

    // Waits for the program to end by itself, taking its output; its exit status, or nothing
    // when it still runs at the deadline.
    std::optional<int> waitForExit(Instant deadline);
    // Asks the program to end (SIGTERM), and kills it when it still runs after the grace time.
    void end(std::chrono::milliseconds grace);

private:
    TerminalScreen screen_;
    std::unique_ptr<PtyChild> child_;
    std::string output_;
};

} // namespace pty
