#pragma once

#include "console/windows/ConsoleModes.hpp"

#include <optional>
#include <string>
#include <windows.h>

namespace console {

// The number an ending gets when the console window is closed, the user logs off or Windows
// shuts down: that of a hang-up, as when a terminal goes away elsewhere.
inline constexpr int consoleClosedEnding = 1;

// What Windows tells the program beside its keys, and the console put back on a crash. The
// console's control events come on a thread of their own: Ctrl-Break, and Ctrl-C where it comes
// as a signal, is the break key; a
// closed window, a log-off or a shut-down ends the program, and the event waits (a few
// seconds at most, as long as Windows gives) until the program has put the console back. A
// crash (an exception nothing handles, an abort) writes bytes made in advance and sets the
// found modes and code pages again before the program dies. Only one may exist at a time.
class ConsoleSignals {
public:
    ConsoleSignals(HANDLE output, std::string restoreBytes, const ConsoleModes &modes);
    ~ConsoleSignals();
    ConsoleSignals(const ConsoleSignals &) = delete;
    ConsoleSignals &operator=(const ConsoleSignals &) = delete;

    // Set whenever a control event arrives, for a wait to wake on.
    HANDLE arrivedEvent() const { return arrived_; }
    std::optional<int> ending() const;
    // Whether Ctrl-Break (or Ctrl-C as a signal) was pressed since last asked.
    bool takeBreak();
    // The console is the user's again: an ending event may let Windows go on.
    void consoleRestored();

private:
    HANDLE arrived_;
    HANDLE restored_;
};

} // namespace console
