#pragma once

#include <array>
#include <termios.h>

namespace console {

// The terminal modes of standard input and output as they were when this was made, to be put
// back exactly when the program ends.
class SavedTerminalModes {
public:
    SavedTerminalModes();
    void restore() const;

private:
    struct Saved {
        int fd;
        bool valid;
        termios modes;
    };
    std::array<Saved, 2> saved_{};
};

} // namespace console
