#include "console/terminal/TerminfoTerminal.hpp"
#include "FakeClock.hpp"
#include "PtyStandardStreams.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

using console::KeyQueue;
using console::Screen;
using console::TerminfoTerminal;
using testing_support::PtyStandardStreams;

// A key typed if the wait has not ended by then: a wait that ends only for it is a fault, and
// the test fails instead of hanging.
constexpr auto watchdogDelay = std::chrono::seconds(5);

// Keys typed while the window is too small wait for the screen; the wait after a resize that
// shows it again must end without a key, or those keys would wait for one more.
TEST(TerminfoTerminalTest, WaitEndsWhenAResizeBeforeItShowsTheScreenAgain) {
    PtyStandardStreams pty(25, 80, "xterm-256color");
    testing_support::FakeClock clock;
    TerminfoTerminal terminal(clock);
    terminal.show(Screen{});
    KeyQueue keys;
    pty.resize(20, 80);
    terminal.takeKeys(keys);
    ASSERT_FALSE(terminal.screenShown());

    pty.resize(25, 80);
    std::promise<void> waited;
    std::atomic<bool> keyTyped{false};
    std::thread watchdog([&, ended = waited.get_future()] {
        if (ended.wait_for(watchdogDelay) == std::future_status::timeout) {
            keyTyped = true;
            pty.type("z");
        }
    });
    terminal.waitForInput(std::nullopt);
    waited.set_value();
    watchdog.join();
    EXPECT_FALSE(keyTyped) << "the wait ended only for a key";
    EXPECT_TRUE(terminal.screenShown());
    terminal.handBack(nullptr);
}

} // namespace
