#include "console/terminal/NcursesTerminal.hpp"

#include "console/keyboard/KeyCapabilities.hpp"
#include "console/screen/Cp437.hpp"
#include "console/terminal/Capabilities.hpp"
#include "console/terminal/ScreenLeftBehind.hpp"
#include "console/terminal/WriteAll.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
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

constexpr int hiddenCursor = 0;
constexpr int normalCursor = 1;
constexpr int veryVisibleCursor = 2;

constexpr int brightColourCount = 16;

std::string terminalType() {
    const char *type = std::getenv("TERM");
    return type ? type : "";
}

// Refuses, before anything reaches the terminal, a type the terminal database does not know
// and one that cannot place the cursor: the screen could not be drawn on it.
void checkTerminalType() {
    const TerminalTypeFacts facts = lookUpTerminalType(STDOUT_FILENO);
    if (!facts.known) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() + "\"");
    }
    if (!facts.placesCursor) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() +
                                 "\": it cannot place the cursor");
    }
}

bool isLinuxConsole() {
    const char *name = termname();
    return name != nullptr && std::string_view(name).starts_with("linux");
}

// The glyphs need a UTF-8 locale; without one from the user, the C library's UTF-8 one.
void useUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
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
    useUtf8Locale();
    // The window's size comes from the terminal, also after every resize; sizes fixed in the
    // environment would hide it.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    checkTerminalType();
    curses_ = newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr) {
        throw std::runtime_error("cannot use the terminal type \"" + terminalType() + "\"");
    }
    active_ = true;
    // Curses sets the terminal up and puts it back; the keys are read as bytes and decoded
    // here, the same on every terminal, and the frames are drawn here too.
    decoder_ = KeyDecoder(escapeWait(), describedKeyStrings());
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // The keypad in application mode (and back at the end): then every keypad key has a
    // sequence of its own, Enter too, which some terminals (tmux) send as a line feed in
    // numeric mode.
    keypadLocal_ = stringCapability("rmkx");
    writeOut(stringCapability("smkx"));
    curs_set(hiddenCursor);

    colourSupport_.colours = has_colors();
    colourSupport_.brightColours =
        colourSupport_.colours && numberCapability("colors") >= brightColourCount;
    frames_.emplace(colourSupport_);
    cursorShapeSequence_ = stringCapability("Ss");
    shapeReset_ = cursorShapeSequence_.empty()
                      ? stringCapability("Se")
                      : std::string(tiparm(cursorShapeSequence_.c_str(), terminalDefaultShape));
    linuxConsole_ = isLinuxConsole();
    crashRestore_.emplace(crashRestoreBytes(), modes_);
}

// What curses would write on the way out, for a crash that leaves it no time to.
std::string NcursesTerminal::crashRestoreBytes() const {
    // CAN first: the crash may have cut a sequence short, and the terminal drops what it holds
    // of it.
    constexpr std::string_view cancelSequence = "\x18";
    std::string bytes = std::string(cancelSequence) + stringCapability("sgr0") + shapeReset_ +
                        stringCapability("cnorm") + stringCapability("rmkx") +
                        stringCapability("rmcup");
    if (linuxConsole_) {
        bytes += linuxBellReset;
    }
    return bytes;
}

NcursesTerminal::~NcursesTerminal() {
    restore();
}

void NcursesTerminal::restore() {
    if (!active_) {
        return;
    }
    active_ = false;
    if (shapeChanged_) {
        writeOut(shapeReset_);
    }
    if (bellChanged_) {
        writeOut(std::string(linuxBellReset));
    }
    writeOut(frames_->plainLook() + keypadLocal_);
    curs_set(normalCursor);
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
    modes_.restore();
    crashRestore_.reset();
}

void NcursesTerminal::restoreLeaving(const Screen &screen) {
    if (!active_) {
        return;
    }
    const std::string leftBehind = screenLeftBehind(screen, LINES, COLS, colourSupport_);
    restore();
    writeOut(leftBehind);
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

void NcursesTerminal::setCursorShape(CursorShape shape) {
    if (cursorShapeSequence_.empty()) {
        curs_set(shape == CursorShape::block ? veryVisibleCursor : normalCursor);
        return;
    }
    curs_set(normalCursor);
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
    const ScreenLayout layout = layoutInWindow(LINES, COLS);
    if (!layout.fits) {
        curs_set(hiddenCursor);
        if (drawnLayout_ != layout) {
            writeOut(frames_->notice(tooSmallNotice, LINES, COLS));
        }
        drawnLayout_ = layout;
        return;
    }
    drawnLayout_ = layout;
    const Cursor &cursor = wanted_->cursor();
    if (!cursor.visible) {
        curs_set(hiddenCursor);
    }
    std::string frame = frames_->update(*wanted_, layout, LINES, COLS);
    if (cursor.visible) {
        frames_->moveTo(frame, layout.top + cursor.row - 1, layout.left + cursor.column - 1);
    }
    writeOut(frame);
    if (cursor.visible) {
        setCursorShape(cursor.shape);
    }
}

void NcursesTerminal::resizeToWindow() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        is_term_resized(size.ws_row, size.ws_col)) {
        resizeterm(size.ws_row, size.ws_col);
    }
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
    return !active_ || layoutInWindow(LINES, COLS).fits;
}

void NcursesTerminal::sound(const Tone &tone) {
    if (linuxConsole_) {
        const auto lengthMs = std::chrono::round<std::chrono::milliseconds>(tone.length).count();
        writeOut("\033[10;" + std::to_string(tone.frequencyHz) + "]\033[11;" +
                 std::to_string(lengthMs) + "]");
        bellChanged_ = true;
    }
    beep();
}

} // namespace console
