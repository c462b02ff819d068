/*
 * Keeps the termios modes of standard input and output as found at construction; the program's
 * modes are derived from these copies each time, so entering and restoring can alternate any
 * number of times.
 */
#include "console/terminal/TerminalModes.hpp"

#include <unistd.h>

namespace console {

SavedTerminalModes::SavedTerminalModes() {
    const std::array<int, 2> fds{STDIN_FILENO, STDOUT_FILENO};
    for (std::size_t i = 0; i < fds.size(); ++i) {
        saved_[i].fd = fds[i];
        // Fails for a descriptor that is no terminal, such as a pipe; the later loops then pass
        // over it.
        saved_[i].valid = tcgetattr(fds[i], &saved_[i].modes) == 0;
    }
}

void SavedTerminalModes::enterProgramMode() const {
    for (const Saved &saved : saved_) {
        if (!saved.valid) {
            continue;
        }
        termios modes = saved.modes;
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
        modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
        // A read returns as soon as one byte is there, with no timer.
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        tcsetattr(saved.fd, TCSADRAIN, &modes);
    }
}

void SavedTerminalModes::restore() const {
    restoreWhen(TCSADRAIN);
}

void SavedTerminalModes::restoreNow() const noexcept {
    restoreWhen(TCSANOW);
}

void SavedTerminalModes::restoreWhen(int when) const noexcept {
    for (const Saved &saved : saved_) {
        if (saved.valid) {
            tcsetattr(saved.fd, when, &saved.modes);
        }
    }
}

} // namespace console
