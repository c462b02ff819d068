/*
 * Runs the designer under the terminal types given as parameters and checks the cursor in text
 * entry: an underline at first, a block once Insert is pressed, and shape 0 as the last one set by
 * the time the program has ended.
 */
#include "ProgramScreens.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e::CursorShape;
using e2e::ScreenSnapshot;

class CursorShapeTest : public ::testing::TestWithParam<const char *> {};

// Terminals whose descriptions give the same cursor for both modes still show the two shapes,
// and are left with their own.
TEST_P(CursorShapeTest, InsertAndOverwriteDifferWithoutSs) {
    e2e::SessionOptions options;
    options.term = GetParam();
    e2e::TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    e2e::openTextEntry(session);
    session.settle();
    EXPECT_EQ(session.screen().cursorShape, CursorShape::underline);
    session.pressKey(e2e::Key::insert);
    EXPECT_TRUE(session.waitFor(
        [](const ScreenSnapshot &shown) { return shown.cursorShape == CursorShape::block; }));
    session.typeText("c", e2e::modifier::ctrl);
    EXPECT_TRUE(session.waitForExit().has_value());
    // Looked up after the exit, since the shape set on the way out must be the last in the whole
    // output.
    EXPECT_EQ(e2e::lastCursorShapeSet(session.output()), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, CursorShapeTest,
                         ::testing::Values("mlterm", "xterm-kitty", "rxvt-unicode",
                                           "rxvt-unicode-256color"),
                         [](const auto &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "rxvt-unicode" becomes "rxvtunicode".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
