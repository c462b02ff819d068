#pragma once

#include <exception>

namespace console {

inline constexpr int exitNormal = 0;
inline constexpr int exitAfterError = 1;
inline constexpr int exitAfterBreak = 130;
inline constexpr int exitAfterSignalBase = 128;

// What the terminal shows once the program has ended.
enum class FinalScreen {
    // The final screen carries a message (an error report, "*Break*") that must stay readable.
    keep,
    // The shell gets its screen back: the terminal shows again what it showed before the
    // program started.
    handBack,
};

// Thrown only by the console when the program ends; Console::runUntilEnd catches it and the
// run's owner (cli::ProgramRun) carries out the ending and exits with the status.
class ProgramExit : public std::exception {
public:
    ProgramExit(int status, FinalScreen finalScreen) : status_(status), finalScreen_(finalScreen) {}

    int status() const { return status_; }
    FinalScreen finalScreen() const { return finalScreen_; }
    const char *what() const noexcept override { return "program exit"; }

private:
    int status_;
    FinalScreen finalScreen_;
};

} // namespace console
