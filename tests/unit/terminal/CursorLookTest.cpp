#include "console/terminal/CursorLook.hpp"
#include "Descriptions.hpp"

#include <gtest/gtest.h>

namespace {

using console::CursorLook;
using console::CursorShape;

const std::string hidden = "\x1b[?25l";
const std::string normal = "\x1b[?12l\x1b[?25h";
const std::string veryVisible = "\x1b[?12;25h";

console::TerminalDescription withShapes() {
    console::TerminalDescription description = terminal_test::eightColourTerminal();
    description.cursorShape = "\x1b[%p1%d q";
    return description;
}

TEST(CursorLookTest, WithoutShapesTheBlockIsTheVeryVisibleCursor) {
    CursorLook cursor(terminal_test::eightColourTerminal());
    EXPECT_EQ(cursor.show(CursorShape::block), veryVisible);
    EXPECT_EQ(cursor.show(CursorShape::block), "");
    EXPECT_EQ(cursor.show(CursorShape::lowBar), normal);
    EXPECT_EQ(cursor.hide(), hidden);
    EXPECT_EQ(cursor.hide(), "");
}

TEST(CursorLookTest, WithShapesTheShapeIsSetOnceAndTheCursorStaysNormal) {
    CursorLook cursor(withShapes());
    EXPECT_EQ(cursor.hide(), hidden);
    EXPECT_EQ(cursor.show(CursorShape::block), normal + "\x1b[1 q");
    EXPECT_EQ(cursor.show(CursorShape::block), "");
    EXPECT_EQ(cursor.show(CursorShape::lowBar), "\x1b[3 q");
}

// Leaving, the cursor is visible in the terminal's own shape, whatever the program showed.
TEST(CursorLookTest, RestoreShowsTheCursorInTheTerminalsOwnShape) {
    CursorLook cursor(withShapes());
    EXPECT_EQ(cursor.show(CursorShape::block), normal + "\x1b[1 q");
    EXPECT_EQ(cursor.hide(), hidden);
    EXPECT_EQ(cursor.restore(), "\x1b[0 q" + normal);
    EXPECT_EQ(cursor.restore(), "");
}

TEST(CursorLookTest, RestoreAfterAHiddenCursorShowsIt) {
    CursorLook cursor(terminal_test::eightColourTerminal());
    EXPECT_EQ(cursor.hide(), hidden);
    EXPECT_EQ(cursor.restore(), normal);
}

// A screen entered anew knows nothing of the cursor: hiding it is written again.
TEST(CursorLookTest, ForgottenVisibilityIsWrittenAgain) {
    CursorLook cursor(terminal_test::eightColourTerminal());
    EXPECT_EQ(cursor.hide(), hidden);
    cursor.forget();
    EXPECT_EQ(cursor.hide(), hidden);
}

class KnownCursorShapesTest : public ::testing::TestWithParam<const char *> {};

// Their descriptions have no Ss, but the terminals obey DECSCUSR: the two shapes go that way,
// and the terminal's own shape comes back at the end.
TEST_P(KnownCursorShapesTest, ShapesGoThroughDecscusrWithoutSs) {
    console::TerminalDescription description = terminal_test::eightColourTerminal();
    description.type = GetParam();
    description.cursorVeryVisible.clear();
    CursorLook cursor(description);
    EXPECT_EQ(cursor.show(CursorShape::lowBar), normal + "\x1b[3 q");
    EXPECT_EQ(cursor.show(CursorShape::block), "\x1b[1 q");
    EXPECT_EQ(cursor.restore(), "\x1b[0 q");
    EXPECT_EQ(cursor.restoreAlways(), "\x1b[0 q" + normal);
}

INSTANTIATE_TEST_SUITE_P(Types, KnownCursorShapesTest,
                         ::testing::Values("mlterm", "mlterm-256color", "xterm-kitty",
                                           "rxvt-unicode", "rxvt-unicode-256color"));

// Other types without Ss keep to their normal and very visible cursors.
TEST(CursorLookTest, OtherTypesWithoutSsWriteNoShape) {
    for (const char *type : {"xterm", "screen", "rxvt", "vt100"}) {
        console::TerminalDescription description = terminal_test::eightColourTerminal();
        description.type = type;
        CursorLook cursor(description);
        EXPECT_EQ(cursor.show(CursorShape::block), veryVisible) << type;
        EXPECT_EQ(cursor.restore(), normal) << type;
    }
}

} // namespace
