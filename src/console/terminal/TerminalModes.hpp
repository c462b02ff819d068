#pragma once

#include <array>
#include <termios.h>

namespace console {

// The terminal modes of standard input and output as they were when this was made, to be put
// back exactly when the program ends.
class SavedTerminalModes {
public:
    SavedTerminalModes();
    // The modes the program runs in, from the saved ones: every byte as it is typed, nothing
    // echoed or translated, no signal from a key (Ctrl-C is a key); output as before but for
    // the line feed's carriage return. Where the terminal does not take them all, the saved
    // modes are put back and a std::system_error says so.
    void enterProgramMode() const;
    // Waits until the output written so far has gone out.
    void restore() const;
    // At once; safe in a signal handler.
    void restoreNow() const noexcept;

private:
    struct Saved {
        int fd;
        bool valid;
        termios modes;
    };
    void restoreWhen(int when) const noexcept;

    std::array<Saved, 2> saved_{};
};

} // namespace console
