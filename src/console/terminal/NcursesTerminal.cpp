#include "console/terminal/NcursesTerminal.hpp"

#include "console/keyboard/KeyCapabilities.hpp"
#include "console/terminal/Capabilities.hpp"
#include "console/terminal/ScreenLeftBehind.hpp"
#include "console/terminal/WriteAll.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

namespace {

// Esc is followed at once by the rest of a key's sequence; a short wait tells a lone Esc
// apart, unless the user has chosen a wait of their own (ESCDELAY, in milliseconds, as for
// every curses program).
constexpr auto defaultEscapeWait = std::chrono::milliseconds(25);
constexpr auto longestEscapeWait = std::chrono::milliseconds(10000);

// What one read takes from the terminal at most; the rest waits for the next.
constexpr std::size_t inputChunk = 4096;

constexpr std::string_view tooSmallNotice = "Please enlarge the window to 80 by 25";
// Without a value, the Linux console takes its own bell pitch and length again.
constexpr std::string_view linuxBellReset = "\033[10]\033[11]";

// DECSCUSR shapes for the terminfo Ss capability.
constexpr int terminalDefaultShape = 0;
constexpr int blinkingBlockShape = 1;
constexpr int blinkingUnderlineShape = 3;

// A window size the terminal does not tell and its description does not give either.
constexpr int fallbackRows = 24;
constexpr int fallbackColumns = 80;

constexpr int brightColourCount = 16;

std::string terminalType() {
    const char *type = std::getenv("TERM");
    return type ? type : "";
}

// Refuses, before anything reaches the terminal, a type the terminal database does not know
// and one that cannot place the cursor: the screen could not be drawn on it.
void checkTerminalType() {
    const TerminalTypeFacts facts = loadTerminalDescription(STDOUT_FILENO);
    if (!facts.known) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() + "\"");
    }
    if (!facts.placesCursor) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() +
                                 "\": it cannot place the cursor");
    }
}

bool isLinuxConsole() {
    return terminalType().starts_with("linux");
}

Duration escapeWait() {
    const char *chosen = std::getenv("ESCDELAY");
    if (chosen == nullptr || *chosen == '\0') {
        return defaultEscapeWait;
    }
    char *end = nullptr;
    const long ms = std::strtol(chosen, &end, 10);
    if (*end != '\0' || ms < 0) {
        return defaultEscapeWait;
    }
    return std::min<Duration>(std::chrono::milliseconds(ms), longestEscapeWait);
}

// The escape sequences the terminal's description gives for its keys.
std::vector<TerminalKeyString> describedKeyStrings() {
    std::vector<TerminalKeyString> keys;
    for (const KeyCapability &described : keyCapabilities) {
        std::string sequence = stringCapability(described.name);
        if (!sequence.empty()) {
            keys.push_back({std::move(sequence), described.key, described.modifiers});
        }
    }
    return keys;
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

NcursesTerminal::NcursesTerminal(const Clock &clock) : clock_(clock), decoder_(defaultEscapeWait) {
    // The window's size comes from the terminal, also after every resize; sizes fixed in the
    // environment would hide it.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    checkTerminalType();
    // The keys are read from the terminal as bytes and decoded here, the same on every
    // terminal, and the frames are drawn here too; the terminal's description says how.
    decoder_ = KeyDecoder(escapeWait(), describedKeyStrings());
    colourSupport_.colours = numberCapability("colors") > 0 && numberCapability("pairs") > 0;
    colourSupport_.brightColours = numberCapability("colors") >= brightColourCount;
    frames_.emplace(colourSupport_);
    sequences_.enterScreen = stringCapability("smcup");
    sequences_.leaveScreen = stringCapability("rmcup");
    sequences_.scrollRegion = stringCapability("csr");
    // The keypad in application mode (and back at the end): then every keypad key has a
    // sequence of its own, Enter too, which some terminals (tmux) send as a line feed in
    // numeric mode.
    sequences_.keypadOn = stringCapability("smkx");
    sequences_.keypadOff = stringCapability("rmkx");
    sequences_.cursorHidden = stringCapability("civis");
    sequences_.cursorNormal = stringCapability("cnorm");
    sequences_.cursorVeryVisible = stringCapability("cvvis");
    if (sequences_.cursorVeryVisible.empty()) {
        sequences_.cursorVeryVisible = sequences_.cursorNormal;
    }
    sequences_.bell = stringCapability("bel");
    if (sequences_.bell.empty()) {
        sequences_.bell = stringCapability("flash");
    }
    cursorShapeSequence_ = stringCapability("Ss");
    shapeReset_ = cursorShapeSequence_.empty()
                      ? stringCapability("Se")
                      : std::string(tiparm(cursorShapeSequence_.c_str(), terminalDefaultShape));
    linuxConsole_ = isLinuxConsole();
    takeWindowSize();
    crashRestore_.emplace(crashRestoreBytes(), modes_);
    active_ = true;
    enterProgramScreen();
}

// What the way out writes, for a crash that leaves no time for it.
std::string NcursesTerminal::crashRestoreBytes() const {
    // CAN first: the crash may have cut a sequence short, and the terminal drops what it holds
    // of it.
    constexpr std::string_view cancelSequence = "\x18";
    std::string bytes = std::string(cancelSequence) + stringCapability("sgr0") + shapeReset_ +
                        sequences_.cursorNormal + sequences_.keypadOff + sequences_.leaveScreen;
    if (linuxConsole_) {
        bytes += linuxBellReset;
    }
    return bytes;
}

NcursesTerminal::~NcursesTerminal() {
    restore();
    releaseTerminalDescription();
}

void NcursesTerminal::takeWindowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        windowRows_ = size.ws_row;
        windowColumns_ = size.ws_col;
        return;
    }
    const int describedRows = numberCapability("lines");
    const int describedColumns = numberCapability("cols");
    windowRows_ = describedRows > 0 ? describedRows : fallbackRows;
    windowColumns_ = describedColumns > 0 ? describedColumns : fallbackColumns;
}

// The program's own screen (the alternate one, where the terminal has it), its modes, the
// keypad in application mode, no cursor; nothing of it drawn yet.
void NcursesTerminal::enterProgramScreen() {
    modes_.enterProgramMode();
    std::string bytes = sequences_.enterScreen;
    if (!sequences_.scrollRegion.empty()) {
        bytes += tiparm(sequences_.scrollRegion.c_str(), 0, windowRows_ - 1);
    }
    bytes += sequences_.keypadOn;
    writeOut(bytes);
    cursorVisibility_.reset();
    setCursorVisibility(CursorVisibility::hidden);
    frames_->forget();
    drawnLayout_.reset();
}

// Everything as it was found, but for what the window shows: the look, the cursor, its shape,
// the bell, the keypad, the main screen, then the modes.
void NcursesTerminal::leaveProgramScreen() {
    std::string bytes = frames_->plainLook();
    if (shapeChanged_) {
        bytes += shapeReset_;
        shapeChanged_ = false;
        shapeShown_.reset();
    }
    if (bellChanged_) {
        bytes += linuxBellReset;
        bellChanged_ = false;
    }
    // A terminal without a screen of its own for the program goes on below what it showed.
    frames_->moveTo(bytes, windowRows_ - 1, 0);
    if (cursorVisibility_ != CursorVisibility::normal) {
        bytes += sequences_.cursorNormal;
        cursorVisibility_ = CursorVisibility::normal;
    }
    bytes += sequences_.keypadOff + sequences_.leaveScreen;
    // The kernel counts columns through escape sequences too: back to its column 0.
    bytes += '\r';
    writeOut(bytes);
    modes_.restore();
}

void NcursesTerminal::restore() {
    if (!active_) {
        return;
    }
    active_ = false;
    leaveProgramScreen();
    crashRestore_.reset();
}

void NcursesTerminal::restoreLeaving(const Screen &screen) {
    if (!active_) {
        return;
    }
    const std::string leftBehind =
        screenLeftBehind(screen, windowRows_, windowColumns_, colourSupport_);
    restore();
    writeOut(leftBehind);
}

// The terminal as it was found while the program is stopped, and the program's screen again,
// drawn anew, when it goes on: the shell may have used the terminal meanwhile.
void NcursesTerminal::stopHere() {
    leaveProgramScreen();
    signals_.stopHere();
    takeWindowSize();
    enterProgramScreen();
    redraw();
}

void NcursesTerminal::writeOut(const std::string &bytes) {
    if (bytes.empty()) {
        return;
    }
    writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

void NcursesTerminal::show(const Screen &screen) {
    wanted_ = screen;
    redraw();
}

void NcursesTerminal::setCursorVisibility(CursorVisibility visibility) {
    if (cursorVisibility_ == visibility) {
        return;
    }
    cursorVisibility_ = visibility;
    switch (visibility) {
    case CursorVisibility::hidden:
        writeOut(sequences_.cursorHidden);
        break;
    case CursorVisibility::normal:
        writeOut(sequences_.cursorNormal);
        break;
    case CursorVisibility::veryVisible:
        writeOut(sequences_.cursorVeryVisible);
        break;
    }
}

void NcursesTerminal::setCursorShape(CursorShape shape) {
    if (cursorShapeSequence_.empty()) {
        setCursorVisibility(shape == CursorShape::block ? CursorVisibility::veryVisible
                                                        : CursorVisibility::normal);
        return;
    }
    setCursorVisibility(CursorVisibility::normal);
    if (shapeShown_ != shape) {
        shapeShown_ = shape;
        shapeChanged_ = true;
        const int code = shape == CursorShape::block ? blinkingBlockShape : blinkingUnderlineShape;
        writeOut(tiparm(cursorShapeSequence_.c_str(), code));
    }
}

void NcursesTerminal::redraw() {
    if (!active_ || !wanted_) {
        return;
    }
    const ScreenLayout layout = layoutInWindow(windowRows_, windowColumns_);
    if (!layout.fits) {
        setCursorVisibility(CursorVisibility::hidden);
        if (drawnLayout_ != layout) {
            writeOut(frames_->notice(tooSmallNotice, windowRows_, windowColumns_));
        }
        drawnLayout_ = layout;
        return;
    }
    drawnLayout_ = layout;
    const Cursor &cursor = wanted_->cursor();
    if (!cursor.visible) {
        setCursorVisibility(CursorVisibility::hidden);
    }
    std::string frame = frames_->update(*wanted_, layout, windowRows_, windowColumns_);
    if (cursor.visible) {
        frames_->moveTo(frame, layout.top + cursor.row - 1, layout.left + cursor.column - 1);
    }
    writeOut(frame);
    if (cursor.visible) {
        setCursorShape(cursor.shape);
    }
}

void NcursesTerminal::resizeToWindow() {
    takeWindowSize();
    // What the terminal kept of its contents through the resize is its own affair (some drop
    // the rows below the cursor, some those above it), and quick resizes may have gone through
    // sizes never seen here: the next frame clears it and draws every cell again.
    frames_->forget();
    drawnLayout_.reset();
    redraw();
}

void NcursesTerminal::actOnSignals() {
    const SignalPipe::Arrived arrived = signals_.take();
    if (arrived.ending && !ending_) {
        ending_ = arrived.ending;
    }
    if (arrived.stopAsked && !ending_) {
        stopHere();
    }
    if (arrived.resized) {
        resizeToWindow();
    }
}

// One read at most: the keys of a long paste come in as the program takes them.
void NcursesTerminal::readInput() {
    char bytes[inputChunk];
    while (!ending_) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || !(input.revents & (POLLIN | POLLHUP | POLLERR))) {
            break;
        }
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count <= 0) {
            // The terminal has gone away: a hang-up, also when no SIGHUP comes with it.
            ending_ = SIGHUP;
            break;
        }
        const auto keys =
            decoder_.decode(std::string_view(bytes, static_cast<std::size_t>(count)), clock_.now());
        arrived_.insert(arrived_.end(), keys.begin(), keys.end());
        break;
    }
    const auto held = decoder_.expire(clock_.now());
    arrived_.insert(arrived_.end(), held.begin(), held.end());
}

void NcursesTerminal::takeKeys(KeyQueue &queue) {
    actOnSignals();
    if (ending_) {
        queue.pushEnding(*ending_);
        return;
    }
    readInput();
    deliver(arrived_, queue);
    arrived_.clear();
}

void NcursesTerminal::waitForInput(std::optional<TimePoint> deadline) {
    actOnSignals();
    if (ending_) {
        return;
    }
    readInput();
    if (!arrived_.empty()) {
        return;
    }
    const std::optional<TimePoint> escapeDeadline = decoder_.deadline();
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

bool NcursesTerminal::screenShown() const {
    return !active_ || layoutInWindow(windowRows_, windowColumns_).fits;
}

void NcursesTerminal::sound(const Tone &tone) {
    if (linuxConsole_) {
        const auto lengthMs = std::chrono::round<std::chrono::milliseconds>(tone.length).count();
        writeOut("\033[10;" + std::to_string(tone.frequencyHz) + "]\033[11;" +
                 std::to_string(lengthMs) + "]");
        bellChanged_ = true;
    }
    writeOut(sequences_.bell);
}

} // namespace console
