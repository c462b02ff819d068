#include "console/terminal/TerminfoTerminal.hpp"

#include "console/terminal/ScreenLeftBehind.hpp"
#include "console/terminal/SequenceParameters.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace console {

namespace {

// How long the way out waits for a terminal that takes no output, once the program must end.
constexpr std::chrono::milliseconds wayOutWait{200};
// Cancels a sequence that output given up may have cut short.
constexpr std::string_view cancelSequence = "\x18";

// Whether the program could open one more file: the terminal database is read from files.
bool fileDescriptorFree() {
    const int probe = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe < 0) {
        return errno != EMFILE;
    }
    close(probe);
    return true;
}

// The description of the type in TERM. Refuses, before anything reaches the terminal, a type
// the terminal database does not know and one that cannot place the cursor: the screen could
// not be drawn on it.
TerminalDescription usableDescription() {
    // The window's size comes from the terminal, also after every resize; sizes fixed in the
    // environment would hide it.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    std::optional<TerminalDescription> description = loadTerminalDescription(STDOUT_FILENO);
    if (!description && !fileDescriptorFree()) {
        throw std::runtime_error("cannot read the terminal type \"" + terminalType() +
                                 "\": no file descriptor was free");
    }
    if (!description) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() + "\"");
    }
    if (!description->placesCursor()) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() +
                                 "\": it cannot place the cursor");
    }
    return std::move(*description);
}

bool isLinuxConsole(const TerminalDescription &description) {
    return description.type.starts_with("linux");
}

int timeoutMs(std::optional<TimePoint> deadline, TimePoint now) {
    if (!deadline) {
        return -1;
    }
    if (*deadline <= now) {
        return 0;
    }
    // Rounded up, so that the wait never ends just before the deadline and spins.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
    return static_cast<int>(left.count());
}

} // namespace

// The keys are read from the terminal as bytes and decoded here, the same on every terminal,
// and the frames are drawn here too; the terminal's description says how.
TerminfoTerminal::TerminfoTerminal(const Clock &clock, const TerminalSettings &settings)
    : clock_(clock), description_(usableDescription()),
      input_(clock, description_, settings.characterSet), frames_(description_, settings),
      cursor_(description_), bell_(description_, isLinuxConsole(description_)),
      window_(description_), notice_(frames_, cursor_, window_),
      stops_({[this] { leaveProgramScreen(); },
              [this] {
                  window_.measure();
                  enterProgramScreen();
                  showWantedScreen();
              }}) {
    crashRestore_.emplace(output_.fd(), crashRestoreBytes(), modes_);
    active_ = true;
    enterProgramScreen();
}

// What the way out writes, for a crash that leaves no time for it.
std::string TerminfoTerminal::crashRestoreBytes() const {
    // CAN first: the crash may have cut a sequence short, and the terminal drops what it holds
    // of it.
    return std::string(cancelSequence) + description_.plainLook + cursor_.restoreAlways() +
           description_.keypadOff + description_.leaveScreen + bell_.restoreAlways();
}

TerminfoTerminal::~TerminfoTerminal() {
    handBack(nullptr);
}

// The program's own screen (the alternate one, where the terminal has it), its modes, the
// keypad in application mode, no cursor; nothing of it drawn yet. In application mode every
// keypad key has a sequence of its own, Enter too, which some terminals (tmux) send as a line
// feed in numeric mode.
void TerminfoTerminal::enterProgramScreen() {
    modes_.enterProgramMode();
    std::string bytes = description_.enterScreen;
    if (!description_.scrollRegion.empty()) {
        bytes += withParameters(description_.scrollRegion, 0, window_.rows() - 1);
    }
    bytes += description_.keypadOn;
    cursor_.forget();
    bytes += cursor_.hide();
    writeOut(bytes);
    frames_.forget();
    drawnLayout_.reset();
}

// Everything as it was found, but for what the window shows: the look, the bell, the cursor,
// its shape, the keypad, the main screen, then the modes.
void TerminfoTerminal::leaveProgramScreen() {
    // After output given up, what the terminal shows is not known: everything is reset.
    const bool unknown = cutShort_;
    if (unknown) {
        frames_.forget();
    }
    std::string bytes = unknown ? description_.plainLook + bell_.restoreAlways()
                                : frames_.plainLook() + bell_.restore();
    // A terminal without a screen of its own for the program goes on below what it showed.
    if (drawnLayout_ && description_.leaveScreen.empty()) {
        const int line =
            wanted_ ? lineForTheShell(*wanted_, *drawnLayout_, window_.rows(), window_.columns())
                    : window_.rows();
        goToTheShellsLine(frames_, bytes, line, window_.rows(), description_.clearBelow);
    }
    // Once output has been dropped, the terminal may not show the cursor as the program last
    // set it: it is put back whatever the program thinks it shows.
    const bool outputDropped = ending_ || cutShort_;
    bytes += (outputDropped ? cursor_.restoreAlways() : cursor_.restore()) +
             description_.keypadOff + description_.leaveScreen;
    // The kernel counts columns through escape sequences too: back to its column 0.
    bytes += '\r';
    if (writeOnTheWayOut(bytes) && !ending_) {
        modes_.restore();
    } else {
        // Waiting for the output to drain could take for ever.
        modes_.restoreNow();
    }
}

void TerminfoTerminal::handBack(const Screen *leftBehind) {
    if (!active_) {
        return;
    }
    active_ = false;
    leaveProgramScreen();
    crashRestore_.reset();
    if (leftBehind == nullptr) {
        // After output given up, a request could land in the middle of a sequence.
        if (!cutShort_) {
            writeOut(window_.sizeBackRequest());
        }
        return;
    }
    // The window keeps a size it was grown to: given back, it would cut the screen left on it.
    writeOut(screenLeftBehind(frames_, *leftBehind, window_.rows(), window_.columns(),
                              description_.clearBelow));
}

// Once the program must end, a terminal that takes no output gets none: what is left to write
// is tried for a moment at most, and given up for good once any of it was.
void TerminfoTerminal::writeOut(const std::string &bytes) {
    if (bytes.empty() || (ending_ && cutShort_)) {
        return;
    }
    const std::size_t written = ending_ ? output_.writeWithin(bytes, wayOutWait)
                                        : output_.write(bytes, signals_.readEnd(), [this] {
                                              noteSignals();
                                              return ending_.has_value();
                                          });
    if (written < bytes.size()) {
        cutShort_ = true;
    }
}

bool TerminfoTerminal::writeOnTheWayOut(const std::string &bytes) {
    if (!ending_ && !cutShort_) {
        writeOut(bytes);
        if (!cutShort_) {
            return true;
        }
    }
    // The program must end, or output was given up: one attempt, bounded in time, for a
    // terminal that takes output again soon. For one that does not, the frames it has not
    // taken yet are dropped, to make room: they would only be drawn to be undone.
    const std::string again = std::string(cancelSequence) + bytes;
    if (output_.writeWithin(again, wayOutWait) == again.size()) {
        return true;
    }
    output_.discardUnsent();
    return output_.writeWithin(again, wayOutWait) == again.size();
}

void TerminfoTerminal::show(const Screen &screen) {
    wanted_ = screen;
    showWantedScreen();
}

void TerminfoTerminal::showWantedScreen() {
    if (!active_ || !wanted_) {
        return;
    }
    const ScreenLayout layout = layoutInWindow(window_.rows(), window_.columns());
    if (!layout.fits) {
        notice_.show(drawnLayout_ == layout, [this](const std::string &bytes) { writeOut(bytes); });
        drawnLayout_ = layout;
        return;
    }
    drawnLayout_ = layout;
    const Cursor &cursor = wanted_->cursor();
    if (!cursor.visible) {
        writeOut(cursor_.hide());
    }
    std::string frame = frames_.update(*wanted_, layout, window_.rows(), window_.columns());
    if (cursor.visible) {
        frames_.moveTo(frame, layout.top + cursor.row - 1, layout.left + cursor.column - 1);
    }
    writeOut(frame);
    if (cursor.visible) {
        writeOut(cursor_.show(cursor.shape));
    }
}

void TerminfoTerminal::resizeToWindow() {
    window_.measure();
    // What the terminal kept of its contents through the resize is its own affair (some drop
    // the rows below the cursor, some those above it), and quick resizes may have gone through
    // sizes never seen here: the next frame clears it and draws every cell again.
    frames_.forget();
    drawnLayout_.reset();
    showWantedScreen();
}

void TerminfoTerminal::noteSignals() {
    const SignalPipe::Arrived arrived = signals_.take();
    if (arrived.ending && !ending_) {
        ending_ = arrived.ending;
    }
    noted_.stopAsked = noted_.stopAsked || arrived.stopAsked;
    noted_.resized = noted_.resized || arrived.resized;
}

// Whether the signals changed the window or its contents. Signals that come while it acts,
// noted while showing the screen waits for the terminal, are acted on too before it returns: the
// pipe no longer holds them to wake a wait.
bool TerminfoTerminal::actOnSignals() {
    bool changed = false;
    for (;;) {
        noteSignals();
        const SignalPipe::Arrived arrived = std::exchange(noted_, {});
        const bool stopped = arrived.stopAsked && stops_.stopUnlessEnding(ending_.has_value());
        if (!stopped && !arrived.resized) {
            return changed;
        }
        if (arrived.resized) {
            resizeToWindow();
        }
        changed = true;
    }
}

void TerminfoTerminal::readInput() {
    if (!ending_ && !input_.readOnce(STDIN_FILENO)) {
        // The terminal has gone away: a hang-up, also when no SIGHUP comes with it.
        ending_ = SIGHUP;
    }
    input_.expireHeld();
}

void TerminfoTerminal::takeKeys(KeyQueue &queue) {
    actOnSignals();
    if (ending_) {
        return;
    }
    readInput();
    input_.deliverTo(queue);
}

void TerminfoTerminal::waitForInput(std::optional<TimePoint> deadline) {
    if (actOnSignals() || ending_) {
        return;
    }
    readInput();
    if (input_.keysWaiting()) {
        return;
    }
    const std::optional<TimePoint> escapeDeadline = input_.heldUntil();
    if (escapeDeadline && (!deadline || *escapeDeadline < *deadline)) {
        deadline = escapeDeadline;
    }
    pollfd waitOn[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.readEnd(), POLLIN, 0}};
    const int ready = poll(waitOn, 2, timeoutMs(deadline, clock_.now()));
    if (ready > 0 && (waitOn[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        // The terminal has gone away: nothing more can be typed or shown. That is a hang-up,
        // also when no SIGHUP comes with it.
        ending_ = SIGHUP;
        return;
    }
    actOnSignals();
    readInput();
}

bool TerminfoTerminal::screenShown() const {
    return !active_ || layoutInWindow(window_.rows(), window_.columns()).fits;
}

void TerminfoTerminal::sound(const Tone &tone) {
    writeOut(bell_.sound(tone));
}

} // namespace console
