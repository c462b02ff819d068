#include "FileBytes.hpp"
#include "ProgramScreens.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalColour;
using e2e::TerminalSession;

// The PC's text colours by PC colour number, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> pcRgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

TerminalColour rgb(std::uint32_t value) {
    TerminalColour colour;
    colour.kind = TerminalColour::Kind::rgb;
    colour.red = static_cast<std::uint8_t>(value >> 16);
    colour.green = static_cast<std::uint8_t>(value >> 8);
    colour.blue = static_cast<std::uint8_t>(value);
    return colour;
}

// The PC colour of a terminal palette index 0 to 15: terminals number red as 1 and blue as 4.
int pcColourOfIndex(int index) {
    constexpr int basic[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return basic[index & 7] + (index & 8);
}

// The screen as the palette run showed it, with each palette colour its PC colour's value.
TerminalColour inPcColours(const TerminalColour &paletteColour) {
    if (paletteColour.kind != TerminalColour::Kind::indexed || paletteColour.index >= 16) {
        return paletteColour;
    }
    return rgb(pcRgb[static_cast<std::size_t>(pcColourOfIndex(paletteColour.index))]);
}

void expectPcColoursOf(const ScreenSnapshot &shown, const ScreenSnapshot &inPalette) {
    ASSERT_EQ(shown.rows, inPalette.rows);
    ASSERT_EQ(shown.columns, inPalette.columns);
    for (int row = 1; row <= shown.rows; ++row) {
        ASSERT_EQ(shown.text(row), inPalette.text(row)) << "row " << row;
        for (int column = 1; column <= shown.columns; ++column) {
            const e2e::SnapshotCell &cell = shown.cell(row, column);
            const e2e::SnapshotCell &reference = inPalette.cell(row, column);
            ASSERT_EQ(cell.foreground, inPcColours(reference.foreground))
                << "foreground at " << row << "," << column;
            ASSERT_EQ(cell.background, inPcColours(reference.background))
                << "background at " << row << "," << column;
            ASSERT_FALSE(cell.bold) << "at " << row << "," << column;
            ASSERT_EQ(cell.blink, reference.blink) << "at " << row << "," << column;
        }
    }
    EXPECT_EQ(shown.cursorVisible, inPalette.cursorVisible);
    // Where a hidden cursor stands depends on how the output was cut into frames, which the
    // user cannot see.
    if (shown.cursorVisible) {
        EXPECT_EQ(shown.cursorRow, inPalette.cursorRow);
        EXPECT_EQ(shown.cursorColumn, inPalette.cursorColumn);
    }
}

// What differs between two snapshots, as the user would see it: the cells, and the cursor where
// it shows (where a hidden cursor stands depends on how the output was cut into frames).
std::string differences(const ScreenSnapshot &shown, const ScreenSnapshot &expected) {
    std::ostringstream out;
    if (shown.rows != expected.rows || shown.columns != expected.columns) {
        out << "size " << shown.rows << "x" << shown.columns << " against " << expected.rows << "x"
            << expected.columns << "\n";
        return out.str();
    }
    int cellsDiffering = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        for (int column = 1; column <= shown.columns; ++column) {
            if (!(shown.cell(row, column) == expected.cell(row, column)) && ++cellsDiffering <= 5) {
                out << "cell " << row << "," << column << ": "
                    << testing::PrintToString(shown.cell(row, column)) << " against "
                    << testing::PrintToString(expected.cell(row, column)) << "\n";
            }
        }
    }
    if (cellsDiffering > 5) {
        out << "and " << cellsDiffering - 5 << " more cells\n";
    }
    if (shown.alternateScreen != expected.alternateScreen) {
        out << "alternate screen " << shown.alternateScreen << " against "
            << expected.alternateScreen << "\n";
    }
    if (shown.cursorVisible != expected.cursorVisible) {
        out << "cursor visible " << shown.cursorVisible << " against " << expected.cursorVisible
            << "\n";
    } else if (shown.cursorVisible && (shown.cursorRow != expected.cursorRow ||
                                       shown.cursorColumn != expected.cursorColumn ||
                                       shown.cursorShape != expected.cursorShape)) {
        out << "cursor at " << shown.cursorRow << "," << shown.cursorColumn << " against "
            << expected.cursorRow << "," << expected.cursorColumn << "\n";
    }
    return out.str();
}

// Every kind of screen once: the start screen, the colour chooser, a line being typed and the
// closing screen, each as it stands when nothing more comes. A larger window has the screen
// in its middle.
std::vector<ScreenSnapshot> screensOfASession(SessionOptions options) {
    const int top = (options.rows - 25) / 2 + 1;
    const int left = (options.columns - 80) / 2 + 1;
    TerminalSession session(std::move(options));
    std::vector<ScreenSnapshot> screens;
    const auto showsText = [&](int row, int column, std::string_view text) {
        return session.waitForText(top + row - 1, left + column - 1, text);
    };
    session.startProgram();
    if (!session.waitFor(
            [&](const ScreenSnapshot &shown) { return e2e::startScreenShown(shown, top, left); })) {
        ADD_FAILURE() << "no start screen:\n" << e2e::describeScreen(session.screen());
        return screens;
    }
    session.settle();
    screens.push_back(session.screen());

    session.typeText("vo");
    session.typeText("h");
    if (!showsText(13, 32, "(Hit any key)")) {
        ADD_FAILURE() << "no chooser:\n" << e2e::describeScreen(session.screen(), top, left);
        return screens;
    }
    session.settle();
    screens.push_back(session.screen());

    session.typeText("z");
    session.typeText("w");
    session.typeText("Hi there");
    if (!showsText(1, 1, "Enter text: Hi there")) {
        ADD_FAILURE() << "no text entry:\n" << e2e::describeScreen(session.screen(), top, left);
        return screens;
    }
    session.settle();
    screens.push_back(session.screen());

    session.pressKey(e2e::Key::enter);
    session.typeText("xp");
    if (!showsText(25, 1, "Enter file name -> ")) {
        ADD_FAILURE() << "no file name:\n" << e2e::describeScreen(session.screen(), top, left);
        return screens;
    }
    session.typeText("T.BAT\r");
    if (!showsText(25, 1, "prompt-designer")) {
        ADD_FAILURE() << "no closing screen:\n" << e2e::describeScreen(session.screen(), top, left);
        return screens;
    }
    session.settle();
    screens.push_back(session.screen());
    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);
    return screens;
}

SessionOptions sessionOn(std::string term, std::vector<std::string> arguments = {},
                         std::vector<std::pair<std::string, std::string>> environment = {},
                         int rows = 25, int columns = 80) {
    SessionOptions options;
    options.rows = rows;
    options.columns = columns;
    options.term = std::move(term);
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return options;
}

// The screens in the palette of a 256-colour terminal, as everywhere before, in a window of
// the size given.
const std::vector<ScreenSnapshot> &paletteScreens(int rows = 25, int columns = 80) {
    static std::map<std::pair<int, int>, std::vector<ScreenSnapshot>> screens;
    const auto size = std::pair{rows, columns};
    if (!screens.contains(size)) {
        screens[size] = screensOfASession(sessionOn("xterm-256color", {}, {}, rows, columns));
    }
    return screens[size];
}

struct PcCase {
    const char *name;
    SessionOptions options;
};

void PrintTo(const PcCase &c, std::ostream *out) {
    *out << c.name;
}

class PcColoursTest : public ::testing::TestWithParam<PcCase> {};

TEST_P(PcColoursTest, EveryScreenIsDrawnInThePcColours) {
    const SessionOptions &options = GetParam().options;
    const std::vector<ScreenSnapshot> screens = screensOfASession(options);
    const std::vector<ScreenSnapshot> &inPalette = paletteScreens(options.rows, options.columns);
    ASSERT_EQ(screens.size(), 4u);
    ASSERT_EQ(inPalette.size(), 4u);
    for (std::size_t at = 0; at < screens.size(); ++at) {
        SCOPED_TRACE("screen " + std::to_string(at + 1));
        expectPcColoursOf(screens[at], inPalette[at]);
    }
}

const std::pair<std::string, std::string> trueColour{"COLORTERM", "truecolor"};

INSTANTIATE_TEST_SUITE_P(
    Terminals, PcColoursTest,
    ::testing::Values(
        PcCase{"ColourTermTruecolor", sessionOn("xterm-256color", {}, {trueColour})},
        PcCase{"ColourTerm24bit", sessionOn("xterm-256color", {}, {{"COLORTERM", "24bit"}})},
        PcCase{"ChosenOnAPaletteTerminal", sessionOn("xterm-256color", {"--colours", "pc"})},
        PcCase{"TcCapability", sessionOn("xterm-kitty")},
        PcCase{"XtermDirect", sessionOn("xterm-direct")},
        PcCase{"XtermDirect2", sessionOn("xterm-direct2")},
        PcCase{"VteDirect", sessionOn("vte-direct")},
        PcCase{"TmuxDirect", sessionOn("tmux-direct")},
        PcCase{"KittyDirect", sessionOn("kitty-direct")},
        PcCase{"StDirect", sessionOn("st-direct")},
        // The window around the screen is in the border's PC colour too.
        PcCase{"LargerWindow", sessionOn("xterm-256color", {}, {trueColour}, 30, 100)},
        PcCase{"LargerWindowDirect", sessionOn("vte-direct", {}, {}, 30, 100)}),
    [](const auto &info) { return std::string(info.param.name); });

// Chosen, the terminal's palette is drawn as before also where 24-bit colour is known.
TEST(TerminalColoursTest, ChosenTheyAreThePaletteColoursAsBefore) {
    const std::vector<ScreenSnapshot> screens =
        screensOfASession(sessionOn("xterm-256color", {"--colours", "terminal"}, {trueColour}));
    ASSERT_EQ(screens.size(), 4u);
    for (std::size_t at = 0; at < screens.size(); ++at) {
        EXPECT_EQ(differences(screens[at], paletteScreens()[at]), "") << "screen " << at + 1;
    }
}

// A direct-colour description has only its 8 palette colours: the light ones are bold, as on
// an 8-colour xterm.
TEST(TerminalColoursTest, OnADirectColourTypeTheyAreTheEightColoursWithBold) {
    const std::vector<ScreenSnapshot> screens =
        screensOfASession(sessionOn("xterm-direct", {"--colours", "terminal"}));
    const std::vector<ScreenSnapshot> eightColours = screensOfASession(sessionOn("xterm"));
    ASSERT_EQ(screens.size(), 4u);
    ASSERT_EQ(eightColours.size(), 4u);
    for (std::size_t at = 0; at < screens.size(); ++at) {
        EXPECT_EQ(e2e::describeScreen(screens[at]), e2e::describeScreen(eightColours[at]))
            << "screen " << at + 1;
    }
}

// The preview promises what DOS shows: SGR 33 is brown, 44 blue, the rest light grey on black.
TEST(PcColoursPreviewTest, BrownOnBlueIsAa5500On0000aa) {
    SessionOptions options = sessionOn("xterm-256color", {"--preview", "PROMPT.BAT"}, {trueColour});
    TerminalSession session(options);
    testing_support::writeFile(session.directory() / "PROMPT.BAT", "PROMPT $e[33;44m$p$g\r\n");
    session.startProgram();
    ASSERT_TRUE(session.waitForText(3, 1, "C:\\>")) << e2e::describeScreen(session.screen());
    session.settle();
    const ScreenSnapshot shown = session.screen();
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(shown.cell(1, column).foreground, rgb(0xAA5500)) << column;
        EXPECT_EQ(shown.cell(1, column).background, rgb(0x0000AA)) << column;
    }
    EXPECT_EQ(shown.cell(25, 80).foreground, rgb(0xAAAAAA));
    EXPECT_EQ(shown.cell(25, 80).background, rgb(0x000000));
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
}

// Without colours the banner's two rows, black on white, stand out in reverse video; the rest
// does not.
TEST(NoColoursTest, TheBannerIsInReverseVideo) {
    TerminalSession session(sessionOn("vt100"));
    e2e::startAndWaitForStartScreen(session);
    const ScreenSnapshot shown = session.screen();
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(shown.cell(row, column).reverse, row >= 24) << row << "," << column;
        }
    }
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
}

} // namespace
