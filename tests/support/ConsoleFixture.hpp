#pragma once

#include "FakeClock.hpp"
#include "ScriptedTerminal.hpp"
#include "console/Console.hpp"

#include <functional>

namespace testing_support {

// A console over a scripted keyboard and a fake clock.
struct ConsoleFixture {
    FakeClock clock;
    ScriptedTerminal terminal{clock};
    console::Console console{terminal, clock};

    // Lets the clock run until every queued tone has sounded.
    void letTonesPlay() {
        try {
            for (;;) {
                console.idle();
            }
        } catch (const ScriptExhausted &) {
        }
    }
};

// Runs an action that must end the program, carries out the ending as the program does and
// gives the exit it ended with.
inline console::ProgramExit exitOf(console::Console &console, const std::function<void()> &action) {
    const console::ProgramExit exit = console.closeFiles(console.runUntilEnd(action));
    console.settleFinalScreen(exit.finalScreen());
    return exit;
}

} // namespace testing_support
