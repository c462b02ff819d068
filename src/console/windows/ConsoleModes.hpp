#pragma once

#include <windows.h>

namespace console {

// The console's input and output modes, code pages, cursor and text colours as the program
// found them, and those the program runs in: output through virtual-terminal sequences in
// UTF-8, input as key and window-size events only, Ctrl-C among the keys, the console's own
// cursor hidden (the program's sequences show it where wanted). Restoring is safe from any
// thread and from a crash, and as often as it comes.
class ConsoleModes {
public:
    ConsoleModes(HANDLE input, HANDLE output);

    // Whether the console took the program's modes; when not, what was changed is put back.
    bool enterProgramMode();
    void restore() const;

private:
    HANDLE input_, output_;
    DWORD inputMode_ = 0, outputMode_ = 0;
    UINT inputCodePage_ = 0, outputCodePage_ = 0;
    CONSOLE_CURSOR_INFO cursor_{};
    WORD attributes_ = 0;
};

} // namespace console
