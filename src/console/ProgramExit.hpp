#pragma once

#include <exception>

namespace console {

inline constexpr int exitNormal = 0;
inline constexpr int exitAfterError = 1;
inline constexpr int exitAfterBreak = 130;
inline constexpr int exitAfterSignalBase = 128;

// Thrown by every operation that ends the program; main catches it, restores the terminal
// and exits with the status.
class ProgramExit : public std::exception {
public:
    ProgramExit(int status, bool keepScreen) : status_(status), keepScreen_(keepScreen) {}

    int status() const { return status_; }
    // The final screen carries a message (an error report, "*Break*") that must stay readable
    // after the terminal has been restored.
    bool keepScreen() const { return keepScreen_; }
    const char *what() const noexcept override { return "program exit"; }

private:
    int status_;
    bool keepScreen_;
};

} // namespace console
