/*
 * Drives the program through a pseudo-terminal and an emulator. Keys and text are turned into
 * bytes by the emulator and leave through sendBytes; output comes back when a wait, settle or
 * another reading call asks for it. Nothing reads in the background, so the screen, the bell count
 * and the output show only what has been read so far. The waits for text, bells and screens all
 * rest on waitUntil, which alternates between reading and testing its condition.
 */
#include "TerminalSession.hpp"

#include "pty/ProcessProbe.hpp"

#include <cstring>
#include <stdexcept>

namespace e2e {

namespace {

using pty::Clock;

// One read waits at most this long, which sets how often conditions are tested again and about how
// far a wait can overrun its deadline.
constexpr TerminalSession::Timeout pumpSlice = pty::ProgramInTerminal::slice;

} // namespace

// Fields are compared one by one because the structure may hold padding, and the speeds through
// their accessors because POSIX does not say where they are stored.
bool sameModes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The size is read from options_, which is declared before program_ and so is already set; the
// parameter has been moved from by then.
TerminalSession::TerminalSession(SessionOptions options)
    : options_(std::move(options)), program_(options_.rows, options_.columns) {
    if (!options_.shownBefore.empty()) {
        program_.screen().feed(options_.shownBefore);
    }
}

TerminalSession::~TerminalSession() = default;

void TerminalSession::startProgram() {
    pty::ChildCommand command;
    command.arguments = {PROMPT_DESIGNER_BINARY};
    command.arguments.insert(command.arguments.end(), options_.arguments.begin(),
                             options_.arguments.end());
    command.directory = directory_.path();
    command.rows = options_.sizeUnknown ? 0 : options_.rows;
    command.columns = options_.sizeUnknown ? 0 : options_.columns;
    command.term = options_.term;
    command.environment = options_.environment;
    command.controllingTerminal = options_.controllingTerminal;
    command.groupKept = options_.groupKept;
    program_.start(command);
}

// The bytes follow the modes the emulator has seen, so output that switches a mode must be read
// before the key is pressed.
void TerminalSession::pressKey(Key key, int modifiers) {
    sendBytes(program_.screen().keyBytes(key, modifiers));
}

void TerminalSession::pressFunctionKey(int number, int modifiers) {
    sendBytes(program_.screen().functionKeyBytes(number, modifiers));
}

void TerminalSession::typeText(std::string_view text, int modifiers) {
    sendBytes(program_.screen().textBytes(text, modifiers));
}

void TerminalSession::sendBytes(std::string_view bytes) {
    program_.send(bytes);
}

void TerminalSession::resize(int rows, int columns) {
    // Kept in step so that a later startProgram uses the new size.
    options_.rows = rows;
    options_.columns = columns;
    program_.resize(rows, columns);
}

void TerminalSession::sendSignal(int number) {
    child().signal(number);
}

void TerminalSession::stopProgram() {
    child().pause();
}

void TerminalSession::continueProgram() {
    child().resume();
}

void TerminalSession::fillTerminalOutput() {
    child().fillOutput();
}

void TerminalSession::takeOutputUntilItFlows() {
    constexpr std::size_t dribble = 256;
    // Room is tested before each read, so reading stops as soon as the program could write again
    // and the rest stays queued.
    while (!child().takesOutput(pty::ProgramInTerminal::slice) &&
           program_.take(Clock::now() + pty::ProgramInTerminal::slice, dribble)) {
    }
}

void TerminalSession::pump(Timeout wait) {
    // The first read may wait; once it has brought something, whatever else is already there is
    // taken as well.
    if (program_.started() && program_.take(Clock::now() + wait)) {
        program_.takeWaiting();
    }
}

bool TerminalSession::running() {
    return program_.started() && child().running();
}

bool TerminalSession::waitUntil(const std::function<bool()> &condition, Timeout timeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        // Reading before the first test lets the condition see output that is already waiting.
        // Even a timeout of 0 gives one read and one test before false is returned.
        pump(Timeout{0});
        if (condition()) {
            return true;
        }
        if (Clock::now() >= end) {
            return false;
        }
        pump(pumpSlice);
    }
}

bool TerminalSession::waitFor(const std::function<bool(const ScreenSnapshot &)> &condition,
                              Timeout timeout) {
    return waitUntil([&] { return condition(screen()); }, timeout);
}

bool TerminalSession::waitForText(int row, int column, std::string_view text, Timeout timeout) {
    return waitFor(
        [&](const ScreenSnapshot &shown) {
            // The width runs from the column to the right edge, 68 cells from column 13 of 80.
            // Only the start has to match, so "Print path+" is also found in "Print path+Print
            // >+".
            return shown.text(row, column, static_cast<int>(shown.columns - column + 1))
                .starts_with(text);
        },
        timeout);
}

bool TerminalSession::waitForBells(int count, Timeout timeout) {
    // More bells than asked for pass too; a test that needs the exact number compares bells()
    // afterwards.
    return waitUntil([&] { return bells() >= count; }, timeout);
}

void TerminalSession::settle(Timeout quiet) {
    auto size = output().size();
    auto quietSince = Clock::now();
    // Any growth of the output starts the quiet time afresh. There is no overall limit, so this
    // returns only once the program pauses.
    while (Clock::now() - quietSince < quiet) {
        pump(pumpSlice);
        if (output().size() != size) {
            size = output().size();
            quietSince = Clock::now();
        }
    }
}

std::optional<int> TerminalSession::waitForExit(Timeout timeout) {
    return program_.waitForExit(Clock::now() + timeout);
}

void TerminalSession::closeTerminal() {
    // What the program has already written is taken first, since it cannot be read after closing.
    // A second call does nothing.
    if (child().terminalOpen()) {
        program_.takeWaiting();
        child().closeTerminal();
    }
}

std::optional<long> TerminalSession::cpuTicksAtExit(Timeout timeout) {
    // Once the exit status has been collected the process is gone, and its times with it, so this
    // must come before waitForExit.
    if (!program_.started() || child().exitStatus()) {
        throw std::logic_error("the program is not running");
    }
    const auto end = Clock::now() + timeout;
    for (;;) {
        // Left a zombie, so that its times can still be read; reaped later as usual.
        if (child().endedUnreaped()) {
            const std::optional<std::uint64_t> ticks = pty::cpuTicks(child().pid());
            if (!ticks) {
                return std::nullopt;
            }
            return static_cast<long>(*ticks);
        }
        if (Clock::now() >= end) {
            return std::nullopt;
        }
        // Output is still read while waiting, or a program blocked on a full terminal could never
        // end.
        pump(pumpSlice);
    }
}

} // namespace e2e
