#pragma once

#include "console/base/Clock.hpp"
#include "console/screen/Screen.hpp"
#include "console/terminal/TerminfoTerminal.hpp"

#include "PtyStandardStreams.hpp"

#include <memory>
#include <string>
#include <thread>

namespace bench {

// The program's real terminal code drawing on a pseudo-terminal of 80x25 under this process's
// standard streams, with every byte it writes counted on the other side.
class PtyDisplay {
public:
    explicit PtyDisplay(console::ColourChoice colours = console::ColourChoice::automatic);
    ~PtyDisplay();
    PtyDisplay(const PtyDisplay &) = delete;
    PtyDisplay &operator=(const PtyDisplay &) = delete;

    // Draws the screen with the terminal code.
    void draw(const console::Screen &screen);
    // Waits for everything written since the last call to come through, and gives it.
    std::string takeFrame();

    // The terminal code itself, to run the console on.
    console::Terminal &terminal() { return *terminal_; }
    // Sends the bytes as the terminal's keyboard does, from a thread of its own, so that the
    // program takes them meanwhile; finishTyping waits until every byte has been sent.
    void startTyping(std::string bytes);
    void finishTyping();

private:
    testing_support::PtyStandardStreams streams_;
    console::SystemClock clock_;
    std::unique_ptr<console::TerminfoTerminal> terminal_;
    std::thread typist_;
};

} // namespace bench
