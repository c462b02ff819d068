#pragma once

#include "console/base/Clock.hpp"
#include "console/screen/Screen.hpp"
#include "console/terminal/TerminfoTerminal.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

// The program's real terminal code drawing on a pseudo-terminal of 80x25 that this process
// holds, with every byte it writes counted on the other side. The terminal code writes to
// standard input and output, so while this exists those are the pseudo-terminal.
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
    void readMaster();

    int master_ = -1;
    int slave_ = -1;
    int savedInput_ = -1;
    int savedOutput_ = -1;
    console::SystemClock clock_;
    std::unique_ptr<console::TerminfoTerminal> terminal_;

    std::thread reader_;
    std::thread typist_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable frameEnded_;
    std::string pending_;
    std::string frame_;
    bool frameReady_ = false;
};

} // namespace bench
