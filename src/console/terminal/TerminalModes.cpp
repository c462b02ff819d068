#include "console/terminal/TerminalModes.hpp"

#include <unistd.h>

namespace console {

SavedTerminalModes::SavedTerminalModes() {
    const std::array<int, 2> fds{STDIN_FILENO, STDOUT_FILENO};
    for (std::size_t i = 0; i < fds.size(); ++i) {
        saved_[i].fd = fds[i];
        saved_[i].valid = tcgetattr(fds[i], &saved_[i].modes) == 0;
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
