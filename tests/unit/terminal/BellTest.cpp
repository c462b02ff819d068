/*
 * Checks the bytes a Bell returns for a tone and for setting the terminal back, compared as
 * strings so that no terminal is needed.
 */
#include "console/terminal/Bell.hpp"
#include "Descriptions.hpp"

#include <gtest/gtest.h>

namespace {

using console::Bell;

TEST(BellTest, LinuxConsoleSoundsTheTonesPitchAndLengthAndSetsThemBack) {
    Bell bell(terminal_test::eightColourTerminal(), true);
    EXPECT_EQ(bell.restore(), "");
    EXPECT_EQ(bell.sound(console::beepTone), "\x1b[10;800]\x1b[11;220]\a");
    // Only a sound leaves something to set back, and restore() gives it once, so the call after
    // this one is empty.
    EXPECT_EQ(bell.restore(), "\x1b[10]\x1b[11]");
    EXPECT_EQ(bell.restore(), "");
}

TEST(BellTest, OtherTerminalsRingTheirBellOrFlash) {
    console::TerminalDescription description = terminal_test::eightColourTerminal();
    EXPECT_EQ(Bell(description, false).sound(console::beepTone), "\a");
    description.audibleBell.clear();
    description.visibleBell = "\x1b[?5h\x1b[?5l";
    Bell flashing(description, false);
    EXPECT_EQ(flashing.sound(console::beepTone), "\x1b[?5h\x1b[?5l");
    EXPECT_EQ(flashing.restore(), "");
}

} // namespace
