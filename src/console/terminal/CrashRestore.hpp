#pragma once

#include "console/terminal/TerminalModes.hpp"

#include <array>
#include <csignal>
#include <string_view>

namespace console {

// Puts the terminal back when the program crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// and the trap and bad system call signals, SIGTRAP and SIGSYS), then lets it die by the same
// signal. A signal handler may only do what is safe there: it
// writes bytes made in advance (leave the alternate screen, show the cursor in the terminal's
// own shape) and sets the saved modes again. Only one may exist at a time.
class CrashRestore {
public:
    // The bytes go to the terminal on `outputFd`; if it is non-blocking, what it does not take
    // at once is dropped.
    CrashRestore(int outputFd, std::string_view restoreBytes, const SavedTerminalModes &modes);
    ~CrashRestore();
    CrashRestore(const CrashRestore &) = delete;
    CrashRestore &operator=(const CrashRestore &) = delete;

private:
    static constexpr std::array signals_{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
    std::array<struct sigaction, signals_.size()> previous_{};
};

} // namespace console
