#include "console/terminal/TerminalModes.hpp"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace console {

namespace {

constexpr tcflag_t programOffLocal = ICANON | ISIG | IEXTEN | ECHO | ECHONL;
constexpr tcflag_t programOffInput = IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR;
constexpr tcflag_t programOffOutput = ONLCR;

// Safe in a signal handler.
int setModesNow(int fd, int when, const termios &modes) noexcept {
    int result;
    do {
        result = tcsetattr(fd, when, &modes);
    } while (result != 0 && errno == EINTR);
    return result;
}

// tcsetattr succeeds once any one of the changes is made: the modes are read back to see that
// the program's own are all in force. Gives the error, 0 for none.
int setProgramModes(int fd, const termios &modes) {
    if (setModesNow(fd, TCSADRAIN, modes) != 0) {
        return errno;
    }
    termios now{};
    if (tcgetattr(fd, &now) != 0) {
        return errno;
    }
    const bool allSet = (now.c_lflag & programOffLocal) == 0 &&
                        (now.c_iflag & programOffInput) == 0 &&
                        (now.c_oflag & programOffOutput) == 0 &&
                        now.c_cc[VMIN] == modes.c_cc[VMIN] && now.c_cc[VTIME] == modes.c_cc[VTIME];
    return allSet ? 0 : EINVAL;
}

} // namespace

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
        modes.c_lflag &= ~programOffLocal;
        modes.c_iflag &= ~programOffInput;
        modes.c_oflag &= ~programOffOutput;
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        if (const int error = setProgramModes(saved.fd, modes); error != 0) {
            // With echo and the signal keys still on, the keys could not be read as keys.
            restoreNow();
            throw std::system_error(error, std::generic_category(),
                                    "cannot set the terminal's modes");
        }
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
            setModesNow(saved.fd, when, saved.modes);
        }
    }
}

} // namespace console
