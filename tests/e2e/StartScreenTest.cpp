/*
 * Runs the program once for each of two terminal types and compares its whole start screen,
 * described as text, with the expected file for that type. The screen is read only after the start
 * screen has been waited for, and the program must still be running then, without a bell rung.
 */
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

namespace {

using e2e::describeScreen;
using e2e::expectedScreen;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;

struct StartScreenCase {
    const char *name;
    const char *term;
    const char *expectedFile;
};

class StartScreenTest : public ::testing::TestWithParam<StartScreenCase> {};

TEST_P(StartScreenTest, ShowsMenuBannerAndColoursCellForCellWithNoCursor) {
    SessionOptions options;
    options.term = GetParam().term;
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    const ScreenSnapshot shown = session.screen();
    EXPECT_TRUE(shown.alternateScreen);
    EXPECT_EQ(describeScreen(shown), expectedScreen(GetParam().expectedFile));
    EXPECT_EQ(session.bells(), 0);
    EXPECT_TRUE(session.running());
}

// GoogleTest takes only letters, digits and underscores in these names, so the terminal type, with
// its hyphen, could not serve.
INSTANTIATE_TEST_SUITE_P(
    Terminals, StartScreenTest,
    ::testing::Values(StartScreenCase{"SixteenColours", "xterm-256color", "start-screen.txt"},
                      StartScreenCase{"EightColours", "xterm", "start-screen-8-colours.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
