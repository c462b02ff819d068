#include "console/windows/ConsoleModes.hpp"

namespace console {

namespace {

// Quick edit (selecting with the mouse) stays as the user has it; mouse reports, focus
// reports, line editing, echo and Ctrl-C as a signal are off.
DWORD programInputMode(DWORD found) {
    return ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | (found & ENABLE_QUICK_EDIT_MODE);
}

constexpr DWORD programOutputMode =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

// The text colours the console gives what is written: not its default grey on black, which a
// console that keeps a grid of its own (Wine's) takes for blank and erases to the line's end.
constexpr WORD programAttributes =
    FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;

} // namespace

ConsoleModes::ConsoleModes(HANDLE input, HANDLE output)
    : input_(input), output_(output), inputCodePage_(GetConsoleCP()),
      outputCodePage_(GetConsoleOutputCP()) {
    GetConsoleMode(input_, &inputMode_);
    GetConsoleMode(output_, &outputMode_);
    GetConsoleCursorInfo(output_, &cursor_);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    attributes_ = GetConsoleScreenBufferInfo(output_, &info) ? info.wAttributes : programAttributes;
}

bool ConsoleModes::enterProgramMode() {
    if (!SetConsoleMode(output_, programOutputMode) ||
        !SetConsoleMode(input_, programInputMode(inputMode_)) || !SetConsoleOutputCP(CP_UTF8) ||
        !SetConsoleCP(CP_UTF8)) {
        restore();
        return false;
    }
    CONSOLE_CURSOR_INFO hidden = cursor_;
    hidden.bVisible = FALSE;
    if (hidden.dwSize == 0) {
        hidden.dwSize = 25;
    }
    SetConsoleCursorInfo(output_, &hidden);
    SetConsoleTextAttribute(output_, programAttributes);
    return true;
}

void ConsoleModes::restore() const {
    SetConsoleTextAttribute(output_, attributes_);
    if (cursor_.dwSize != 0) {
        SetConsoleCursorInfo(output_, &cursor_);
    }
    SetConsoleMode(input_, inputMode_);
    SetConsoleMode(output_, outputMode_);
    SetConsoleCP(inputCodePage_);
    SetConsoleOutputCP(outputCodePage_);
}

} // namespace console
