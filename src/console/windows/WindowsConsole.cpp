/*
 * Runs the program's screen on a Windows console, from taking it over in the constructor to giving
 * it back once in handBack, which the destructor also calls. show keeps a copy of the screen, and
 * redraw turns it into sequences that go through pieces_ to writePiece. Keys gather in arrived_,
 * filled by readInput for both waitForInput and takeKeys, and only takeKeys passes them on.
 * ending_, once set, stays set and stops all reading; active_ tells whether the console is still
 * held, and redraw does nothing without it.
 */
#include "console/windows/WindowsConsole.hpp"

#include "console/terminal/ScreenLeftBehind.hpp"
#include "console/windows/ConsoleDescription.hpp"
#include "console/windows/ConsoleKeys.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

namespace console {

namespace {

// Events taken from the console in one read.
constexpr DWORD eventsPerRead = 64;

TerminalSettings consoleSettings(TerminalSettings settings) {
    // The program sets the console's code page to UTF-8 itself, whatever the environment says.
    settings.characterSet = CharacterSet::utf8;
    return settings;
}

HANDLE standardHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    // GetConsoleMode fails for a file or a pipe, which makes it the test for a console; the mode
    // itself is not used.
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
        throw std::runtime_error("needs a console: standard input and output must be a console");
    }
    return handle;
}

DWORD timeoutMs(std::optional<TimePoint> deadline, TimePoint now) {
    if (!deadline) {
        return INFINITE;
    }
    if (*deadline <= now) {
        return 0;
    }
    // Rounded up, so that the wait never ends just before the deadline and spins.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
    // INFINITE is itself a DWORD value, so a very distant deadline is held one below it and still
    // ends the wait.
    return static_cast<DWORD>(std::min<long long>(left.count(), INFINITE - 1));
}

} // namespace

WindowsConsole::WindowsConsole(const Clock &clock, TerminalSettings settings)
    : clock_(clock), input_(standardHandle(STD_INPUT_HANDLE)),
      output_(standardHandle(STD_OUTPUT_HANDLE)), description_(windowsConsoleDescription()),
      modes_(input_, output_), pieces_([this](std::string_view piece) { writePiece(piece); }),
      frames_(description_, consoleSettings(std::move(settings))), cursor_(description_),
      bell_(description_, false) {
    if (!modes_.enterProgramMode()) {
        throw std::runtime_error("the console does not take virtual-terminal sequences");
    }
    // Made before the alternate screen is entered, so that a crash after that finds the bytes
    // ready. They are fixed now and cannot depend on what is drawn later, hence the description's
    // plain look and restoreAlways where leavingBytes uses frames_.plainLook and cursor_.restore.
    signals_.emplace(
        output_, "\r" + description_.plainLook + cursor_.restoreAlways() + description_.leaveScreen,
        modes_);
    active_ = true;
    takeWindowSize();
    cursor_.forget();
    write(description_.enterScreen + cursor_.hide());
    frames_.forget();
}

WindowsConsole::~WindowsConsole() {
    handBack(nullptr);
}

// The visible window, not the buffer behind it, which may be taller.
void WindowsConsole::takeWindowSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info)) {
        // The window's edges are inclusive: Top 0 and Bottom 24 make 25 rows. If the query fails,
        // the last known size stays, and the fallback below serves only without one.
        windowRows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
        windowColumns_ = info.srWindow.Right - info.srWindow.Left + 1;
        pieces_.setGridColumns(info.dwSize.X);
    }
    if (windowRows_ <= 0 || windowColumns_ <= 0) {
        windowRows_ = screenRows;
        windowColumns_ = screenColumns;
    }
}

void WindowsConsole::write(const std::string &bytes) {
    pieces_.write(bytes);
}

// What the console takes now goes: a console is never slow to take output.
void WindowsConsole::writePiece(std::string_view piece) {
    std::size_t sent = 0;
    while (sent < piece.size()) {
        DWORD written = 0;
        if (!WriteFile(output_, piece.data() + sent, static_cast<DWORD>(piece.size() - sent),
                       &written, nullptr) ||
            written == 0) {
            return;
        }
        sent += written;
    }
}

void WindowsConsole::show(const Screen &screen) {
    wanted_ = screen;
    redraw();
}

void WindowsConsole::redraw() {
    if (!active_ || !wanted_) {
        return;
    }
    const ScreenLayout layout = layoutInWindow(windowRows_, windowColumns_);
    if (!layout.fits) {
        write(cursor_.hide());
        // The notice is written once per layout: an empty drawnLayout_ differs from any layout, so
        // the reset in readInput brings it back after a resize.
        if (drawnLayout_ != layout) {
            write(frames_.notice(tooSmallNotice, windowRows_, windowColumns_));
        }
        drawnLayout_ = layout;
        return;
    }
    drawnLayout_ = layout;
    const Cursor &cursor = wanted_->cursor();
    std::string frame = cursor.visible ? std::string() : cursor_.hide();
    frame += frames_.update(*wanted_, layout, windowRows_, windowColumns_);
    if (cursor.visible) {
        // Cursor row 1 stands on layout.top itself, hence the - 1: with top 3, row 5 goes to 3 + 5
        // - 1 = 7.
        frames_.moveTo(frame, layout.top + cursor.row - 1, layout.left + cursor.column - 1);
        frame += cursor_.show(cursor.shape);
    }
    write(frame);
}

// Every event waiting, without waiting: the keys typed, and a window grown or shrunk, which
// redraws the whole window (what the console kept through the resize is its own affair).
void WindowsConsole::readInput() {
    if (ending_) {
        return;
    }
    bool resized = false;
    for (;;) {
        // ReadConsoleInputW blocks when no event waits, so the count is asked before every read. A
        // failure of either call is taken as the console having gone.
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting)) {
            ending_ = consoleClosedEnding;
            return;
        }
        if (waiting == 0) {
            break;
        }
        std::array<INPUT_RECORD, eventsPerRead> events{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input_, events.data(), eventsPerRead, &read)) {
            ending_ = consoleClosedEnding;
            return;
        }
        for (DWORD i = 0; i < read; ++i) {
            const INPUT_RECORD &event = events[i];
            if (event.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                resized = true;
            }
            if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) {
                continue;
            }
            const KEY_EVENT_RECORD &key = event.Event.KeyEvent;
            const ConsoleKeyPress press{key.wVirtualKeyCode,
                                        static_cast<char16_t>(key.uChar.UnicodeChar),
                                        key.dwControlKeyState};
            for (WORD repeat = 0; repeat < std::max<WORD>(key.wRepeatCount, 1); ++repeat) {
                const std::vector<DecodedKey> keys = pcKeysOf(press);
                arrived_.insert(arrived_.end(), keys.begin(), keys.end());
            }
        }
    }
    const int rows = windowRows_;
    const int columns = windowColumns_;
    takeWindowSize();
    // Sizes are compared as well as events, so a window that changed without a buffer event is
    // also drawn anew, and many size events in one call cost one redraw.
    if (resized || rows != windowRows_ || columns != windowColumns_) {
        frames_.forget();
        drawnLayout_.reset();
        redraw();
    }
}

void WindowsConsole::takeKeys(KeyQueue &queue) {
    if (signals_ && !ending_) {
        ending_ = signals_->ending();
    }
    readInput();
    if (ending_) {
        return;
    }
    if (signals_ && signals_->takeBreak()) {
        arrived_.push_back(DecodedKey::breakKey());
    }
    deliver(arrived_, queue);
    arrived_.clear();
}

void WindowsConsole::waitForInput(std::optional<TimePoint> deadline) {
    readInput();
    // Keys already gathered must be handed on before sleeping. A break or closing event only ends
    // the wait here; takeKeys turns it into a key or an ending.
    if (ending_ || !arrived_.empty() || !signals_) {
        return;
    }
    const std::array<HANDLE, 2> wakers{input_, signals_->arrivedEvent()};
    WaitForMultipleObjects(static_cast<DWORD>(wakers.size()), wakers.data(), FALSE,
                           timeoutMs(deadline, clock_.now()));
    // The input handle also wakes the wait for key releases and other events that make no key.
    // Reading clears them, so the method may return before the deadline with nothing gathered.
    readInput();
}

bool WindowsConsole::screenShown() const {
    return !active_ || layoutInWindow(windowRows_, windowColumns_).fits;
}

void WindowsConsole::sound(const Tone &tone) {
    write(bell_.sound(tone));
}

std::string WindowsConsole::leavingBytes() {
    return frames_.plainLook() + bell_.restore() + cursor_.restore() + description_.leaveScreen;
}

// The bytes go out while the console still reads virtual-terminal sequences in UTF-8; then
// the modes and code pages are put back, and a closing window may go.
void WindowsConsole::leave(const std::string &bytes) {
    // Cleared first, so a second handBack does nothing; write does not look at it, so the bytes
    // still go out.
    active_ = false;
    write(bytes);
    modes_.restore();
    signals_->consoleRestored();
    signals_.reset();
}

void WindowsConsole::handBack(const Screen *leftBehind) {
    if (!active_) {
        return;
    }
    // leavingBytes ends with the switch to the main screen, so the screen left behind must be
    // appended after it to stand there.
    std::string bytes = leavingBytes();
    if (leftBehind != nullptr) {
        bytes += screenLeftBehind(frames_, *leftBehind, windowRows_, windowColumns_,
                                  description_.clearBelow);
    }
    leave(bytes);
}

} // namespace console
