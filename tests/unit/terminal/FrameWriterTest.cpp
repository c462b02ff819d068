#include "console/terminal/FrameWriter.hpp"
#include "Descriptions.hpp"
#include "console/terminal/ScreenLeftBehind.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using console::Cell;
using console::FrameWriter;
using console::Screen;
using console::TerminalDescription;

const std::string plain = "\x1b[m";
const std::string whiteOnBlack = "\x1b[37m\x1b[40m";
const std::string clearWindow = "\x1b[H\x1b[2J";

// Puts the character in the screen's current colours at row and column.
void writeAt(Screen &screen, int row, int column, char character) {
    screen.moveCursor(row, column);
    screen.writeGlyphInRow(static_cast<std::uint8_t>(character));
}

std::string firstFrame(FrameWriter &frames, const Screen &screen, int rows = 25, int columns = 80) {
    return frames.update(screen, console::layoutInWindow(rows, columns), rows, columns);
}

// A change to a screen already drawn in an exact window, and every byte it must take.
struct ChangeCase {
    const char *name;
    std::function<void(Screen &)> change;
    std::string bytes;
};

void PrintTo(const ChangeCase &c, std::ostream *out) {
    *out << c.name;
}

class FrameChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FrameChangeTest, WritesOnlyWhatChanged) {
    const ChangeCase &c = GetParam();
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    firstFrame(frames, screen);
    c.change(screen);
    EXPECT_EQ(frames.update(screen, console::layoutInWindow(25, 80), 25, 80), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChangeTest,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](Screen &) {}, ""},
        // The clear left the cursor at the top left, in the look of the blank.
        ChangeCase{"GlyphWhereTheCursorStands", [](Screen &s) { writeAt(s, 1, 1, 'A'); }, "A"},
        ChangeCase{"GlyphElsewhere", [](Screen &s) { writeAt(s, 3, 5, 'A'); }, "\x1b[3;5HA"},
        ChangeCase{"NeighboursNeedNoMove",
                   [](Screen &s) {
                       writeAt(s, 3, 5, 'A');
                       writeAt(s, 3, 6, 'B');
                   },
                   "\x1b[3;5HAB"},
        // Two unchanged cells cost less than the move over them.
        ChangeCase{"ShortGapWrittenAgain",
                   [](Screen &s) {
                       writeAt(s, 3, 5, 'A');
                       writeAt(s, 3, 8, 'B');
                   },
                   "\x1b[3;5HA  B"},
        ChangeCase{"LongGapMovedOver",
                   [](Screen &s) {
                       writeAt(s, 3, 5, 'A');
                       writeAt(s, 3, 20, 'B');
                   },
                   "\x1b[3;5HA\x1b[3;20HB"},
        ChangeCase{"NextRow",
                   [](Screen &s) {
                       writeAt(s, 3, 80, 'A');
                       writeAt(s, 4, 1, 'B');
                   },
                   "\x1b[3;80HA\x1b[4;1HB"},
        // A light foreground the 8 colours lack is its basic colour in bold; bold goes off
        // only with everything else.
        ChangeCase{"LightForegroundInBold",
                   [](Screen &s) {
                       s.setColours({console::yellow, console::blue, false, console::black});
                       writeAt(s, 2, 2, 'B');
                       s.setColours({console::white, console::blue, false, console::black});
                       writeAt(s, 2, 3, 'C');
                   },
                   "\x1b[2;2H\x1b[m\x1b[1m\x1b[33m\x1b[44mB\x1b[m\x1b[37m\x1b[44mC"},
        ChangeCase{"OnlyTheColourThatChanged",
                   [](Screen &s) {
                       s.setColours({console::red, console::black, false, console::black});
                       writeAt(s, 2, 2, 'B');
                       s.setColours({console::red, console::green, false, console::black});
                       writeAt(s, 2, 3, 'C');
                   },
                   "\x1b[2;2H\x1b[31mB\x1b[42mC"},
        ChangeCase{"BlinkingGlyph",
                   [](Screen &s) {
                       s.setColours({console::white, console::black, true, console::black});
                       writeAt(s, 2, 2, 'B');
                   },
                   "\x1b[2;2H\x1b[m\x1b[5m\x1b[37m\x1b[40mB"},
        // Code page glyphs go out in UTF-8.
        ChangeCase{"CodePageGlyph",
                   [](Screen &s) {
                       s.moveCursor(2, 2);
                       s.writeGlyphInRow(0xC9);
                   },
                   "\x1b[2;2H\xe2\x95\x94"}),
    [](const auto &info) { return std::string(info.param.name); });

// The first frame clears the window in the blank most cells are, then draws only the rest.
TEST(FrameWriterTest, FirstFrameClearsInTheCommonestBlankAndDrawsTheRest) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    screen.setColours({console::white, console::blue, false, console::black});
    screen.clear();
    writeAt(screen, 25, 1, 'X');
    EXPECT_EQ(firstFrame(frames, screen), plain + "\x1b[37m\x1b[44m" + clearWindow + "\x1b[25;1HX");
}

// Without the clear taking the background colour, the clear is in the terminal's own look and
// every blank in colour is drawn.
TEST(FrameWriterTest, ClearWithoutBackgroundColourLeavesTheBlanksToDraw) {
    TerminalDescription description = terminal_test::eightColourTerminal();
    description.clearsInBackground = false;
    FrameWriter frames(description);
    Screen screen;
    // At the right margin the cursor's place is not known: each row starts with a move.
    std::string rows = std::string(80, ' ');
    for (int row = 2; row <= 25; ++row) {
        rows += "\x1b[" + std::to_string(row) + ";1H" + std::string(80, ' ');
    }
    EXPECT_EQ(firstFrame(frames, screen), plain + clearWindow + plain + whiteOnBlack + rows);
}

// Where a glyph in the bottom right cell would scroll the window, that cell is never written.
TEST(FrameWriterTest, BottomRightCellIsLeftAloneWhereItWouldScroll) {
    for (const bool waitsAtMargin : {true, false}) {
        TerminalDescription description = terminal_test::eightColourTerminal();
        description.waitsAtMargin = waitsAtMargin;
        FrameWriter frames(description);
        Screen screen;
        firstFrame(frames, screen);
        writeAt(screen, 25, 80, 'Z');
        EXPECT_EQ(frames.update(screen, console::layoutInWindow(25, 80), 25, 80),
                  waitsAtMargin ? "\x1b[25;80HZ" : "")
            << "waits at the margin: " << waitsAtMargin;
    }
}

// After forget() nothing is taken as shown: the next frame clears and draws anew.
TEST(FrameWriterTest, ForgottenFrameIsDrawnAnew) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    writeAt(screen, 2, 3, 'Q');
    firstFrame(frames, screen);
    frames.forget();
    EXPECT_EQ(firstFrame(frames, screen), plain + whiteOnBlack + clearWindow + "\x1b[2;3HQ");
}

// A cursor address that is not the ANSI one goes through the description's parameters.
TEST(FrameWriterTest, OtherCursorAddressIsFilledIn) {
    TerminalDescription description = terminal_test::eightColourTerminal();
    description.cursorAddress = "\x1b=%p1%' '%+%c%p2%' '%+%c";
    FrameWriter frames(description);
    Screen screen;
    firstFrame(frames, screen);
    writeAt(screen, 3, 5, 'A');
    EXPECT_EQ(frames.update(screen, console::layoutInWindow(25, 80), 25, 80), "\x1b=\"$A");
}

// Light colours are the terminal's bright ones where it has 16 colours: no bold.
TEST(FrameWriterTest, SixteenColoursShowLightColoursAsBrightOnes) {
    FrameWriter frames(terminal_test::sixteenColourTerminal());
    Screen screen;
    firstFrame(frames, screen);
    screen.setColours({console::yellow, console::blue, false, console::black});
    writeAt(screen, 2, 2, 'B');
    screen.setColours({console::lightBlue, console::blue, false, console::black});
    writeAt(screen, 2, 3, 'C');
    EXPECT_EQ(frames.update(screen, console::layoutInWindow(25, 80), 25, 80),
              "\x1b[2;2H\x1b[93m\x1b[44mB\x1b[94mC");
}

// The surround of a 27x82 window (the screen at row 2, column 2) blank in the background, from
// the top left, where the cursor is after a clear.
std::string surroundIn(const std::string &background) {
    std::string bytes = background + std::string(82, ' ');
    for (int line = 2; line <= 26; ++line) {
        const std::string number = std::to_string(line);
        bytes += "\x1b[" + number + ";1H \x1b[" + number + ";82H ";
    }
    return bytes + "\x1b[27;1H" + std::string(82, ' ');
}

TEST(FrameWriterTest, SurroundIsDrawnInTheBorderColourAndAgainWhenItChanges) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    screen.setColours({console::white, console::black, false, console::blue});
    const console::ScreenLayout layout = console::layoutInWindow(27, 82);
    EXPECT_EQ(frames.update(screen, layout, 27, 82),
              plain + whiteOnBlack + clearWindow + surroundIn("\x1b[44m"));
    EXPECT_EQ(frames.update(screen, layout, 27, 82), "");

    screen.setColours({console::white, console::black, false, console::black});
    EXPECT_EQ(frames.update(screen, layout, 27, 82), "\x1b[1;1H" + surroundIn("\x1b[40m"));
    EXPECT_EQ(frames.update(screen, layout, 27, 82), "");
}

// However large a window the terminal reports, a frame holds the screen and a border around
// it of at most 500 cells a side: here 1080 by 1025 cells, each a blank or a glyph, and a cursor
// move for each line.
TEST(FrameWriterTest, HugeWindowGetsABorderOfBoundedWidth) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    screen.setColours({console::white, console::black, false, console::blue});
    const std::string frame = firstFrame(frames, screen, 4000, 4000);
    const std::size_t cellsAtMost = 1080 * 1025;
    const std::size_t movesAtMost = 2 * 1025 * std::string("\x1b[2500;2500H").size();
    EXPECT_LE(frame.size(), cellsAtMost + movesAtMost + 100);
    // The border reaches 500 cells out from the screen at (1988, 1961): lines 1488 to 2512,
    // columns 1461 to 2540 of the window, from 1.
    EXPECT_NE(frame.find("\x1b[1488;1461H\x1b[44m" + std::string(1080, ' ')), std::string::npos);
    EXPECT_NE(frame.find("\x1b[1988;1461H" + std::string(500, ' ') + "\x1b[1988;2041H" +
                         std::string(500, ' ')),
              std::string::npos);
    EXPECT_EQ(frame.find("\x1b[1487;"), std::string::npos);
    EXPECT_EQ(frame.find("\x1b[2513;"), std::string::npos);
}

// The last screen on the main screen: the window's lines scroll into the history, then the
// screen is drawn on the cleared window and the cursor goes to the line below its last row
// that shows anything, cleared from there down in the terminal's own colours.
TEST(ScreenLeftBehindTest, ScrollsTheWindowAwayThenDrawsTheScreenAndGoesBelowIt) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    writeAt(screen, 1, 1, 'A');
    screen.moveCursor(3, 1);
    firstFrame(frames, screen);
    const std::string clearBelow = "\x1b[J";
    EXPECT_EQ(console::screenLeftBehind(frames, screen, 25, 80, clearBelow),
              "\x1b[25;1H" + std::string(25, '\n') + plain + whiteOnBlack + clearWindow + "A" +
                  plain + "\x1b[39;49m" + "\x1b[2;1H" + clearBelow + "\r");
}

// A screen whose bottom row shows something leaves no line below it in the window: a line
// feed at the bottom scrolls the window up by one, and the shell goes on on the new line.
TEST(ScreenLeftBehindTest, BelowAFullScreenTheWindowScrollsByOne) {
    FrameWriter frames(terminal_test::eightColourTerminal());
    Screen screen;
    writeAt(screen, 25, 1, 'Z');
    firstFrame(frames, screen);
    const std::string bytes = console::screenLeftBehind(frames, screen, 25, 80, "\x1b[J");
    EXPECT_TRUE(bytes.ends_with(plain + "\x1b[39;49m\x1b[25;1H\n\x1b[J\r"))
        << testing::PrintToString(bytes);
}

struct ShellLineCase {
    const char *name;
    std::function<void(Screen &)> draw;
    int windowRows, windowColumns;
    int line; // from 0; windowRows for below the window
};

void PrintTo(const ShellLineCase &c, std::ostream *out) {
    *out << c.name;
}

class LineForTheShellTest : public testing::TestWithParam<ShellLineCase> {};

TEST_P(LineForTheShellTest, IsBelowEveryRowThatShowsAnything) {
    const ShellLineCase &c = GetParam();
    Screen screen;
    c.draw(screen);
    EXPECT_EQ(console::lineForTheShell(screen,
                                       console::layoutInWindow(c.windowRows, c.windowColumns),
                                       c.windowRows, c.windowColumns),
              c.line);
}

const auto blueRow = [](int row) {
    return [row](Screen &screen) {
        console::Colours colours;
        colours.background = console::blue;
        screen.setColours(colours);
        writeAt(screen, row, 40, ' ');
    };
};

INSTANTIATE_TEST_SUITE_P(
    Screens, LineForTheShellTest,
    testing::Values(
        ShellLineCase{"NothingShown", [](Screen &) {}, 25, 80, 0},
        ShellLineCase{"TextOnRowThree", [](Screen &s) { writeAt(s, 3, 80, 'x'); }, 25, 80, 3},
        ShellLineCase{"BlankInBlueCounts", blueRow(24), 25, 80, 24},
        ShellLineCase{"BottomRowShown", blueRow(25), 25, 80, 25},
        ShellLineCase{"CentredInALargerWindow", [](Screen &s) { writeAt(s, 3, 1, 'x'); }, 29, 100,
                      5},
        ShellLineCase{"ColouredSurround",
                      [](Screen &s) {
                          console::Colours colours;
                          colours.border = console::blue;
                          s.setColours(colours);
                      },
                      29, 100, 29},
        ShellLineCase{"TooSmallWindow", [](Screen &s) { writeAt(s, 2, 1, 'x'); }, 24, 80, 2},
        ShellLineCase{"TooSmallWindowFull", [](Screen &s) { writeAt(s, 25, 1, 'x'); }, 24, 80, 24},
        ShellLineCase{"BorderInATooSmallWindowWithoutSurround",
                      [](Screen &s) {
                          console::Colours colours;
                          colours.border = console::blue;
                          s.setColours(colours);
                          writeAt(s, 1, 1, 'x');
                      },
                      24, 80, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
