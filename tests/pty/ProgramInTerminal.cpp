/*
 * Couples the child's side of the terminal to the emulated screen. Output passes through take(),
 * which records it, feeds the screen and sends back the screen's replies; sending may in turn call
 * take() while the input is full. The program must be started, once only, before anything that
 * reaches the child.
 */
#include "ProgramInTerminal.hpp"

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace pty {

ProgramInTerminal::ProgramInTerminal(int rows, int columns) : screen_(rows, columns) {}

void ProgramInTerminal::start(const ChildCommand &command) {
    if (child_) {
        throw std::logic_error("the program has already been started");
    }
    child_ = std::make_unique<PtyChild>(command);
}

PtyChild &ProgramInTerminal::child() {
    if (!child_) {
        throw std::logic_error("the program has not been started");
    }
    return *child_;
}

const PtyChild &ProgramInTerminal::child() const {
    return const_cast<ProgramInTerminal *>(this)->child();
}

std::optional<Arrival> ProgramInTerminal::take(Instant deadline, std::optional<std::size_t> most) {
    std::optional<Arrival> arrival = child().read(deadline, most);
    if (arrival) {
        output_ += arrival->bytes;
        screen_.feed(arrival->bytes);
        if (const std::string replies = screen_.takeReplies(); !replies.empty()) {
            send(replies);
        }
    }
    return arrival;
}

void ProgramInTerminal::takeWaiting() {
    // A deadline of now makes each read return at once, so this ends when nothing is waiting.
    while (take(Clock::now())) {
    }
}

void ProgramInTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t written = child().write(bytes);
        if (written == 0) {
            take(Clock::now() + slice);
        }
        bytes.remove_prefix(written);
    }
}

void ProgramInTerminal::resize(int rows, int columns) {
    // The screen changes first, so that what the program draws for the new size meets a screen of
    // that size.
    screen_.resize(rows, columns);
    child().resize(rows, columns);
}

std::optional<int> ProgramInTerminal::waitForExit(Instant deadline) {
    while (child().running()) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        // Short waits let the loop notice an exit that brings no output: with 25 ms left it waits
        // at most 10, 10 and 5.
        take(std::min(deadline, Clock::now() + slice));
    }
    // Output written just before the end may still be in the terminal.
    takeWaiting();
    return child().exitStatus();
}

void ProgramInTerminal::end(std::chrono::milliseconds grace) {
    if (!child().running()) {
        return;
    }
    child().signal(SIGTERM);
    if (!waitForExit(Clock::now() + grace)) {
        child().signal(SIGKILL);
        waitForExit(Instant::max());
    }
}

} // namespace pty
