/*
 * Checks the choice between the PC's own 24-bit palette, the terminal's colours and reverse video,
 * and the bytes frames then take. Helper descriptions and settings go to colourSupportOf for the
 * choice itself, and to FrameWriter for its effect on output. The frame tests mostly draw one
 * frame first, change the screen and compare what the second frame adds. That first frame matters,
 * because a FrameWriter returns only the difference from what it last drew.
 */
#include "Descriptions.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/LookWriter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using console::ColourChoice;
using console::FrameWriter;
using console::Screen;
using console::TerminalDescription;
using console::TerminalSettings;

// A 256-colour xterm as the database describes it.
TerminalDescription paletteTerminal() {
    TerminalDescription description = terminal_test::eightColourTerminal();
    description.type = "xterm-256color";
    // Numbers below 8 give 30 to 37, those below 16 give 90 to 97, and the rest go by index: 4
    // becomes "\x1b[34m", 12 becomes "\x1b[94m" and 200 becomes "\x1b[38;5;200m".
    description.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    description.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    description.colours = 256;
    description.colourPairs = 65536;
    return description;
}

// A direct-colour xterm: colour numbers from 8 up are 24-bit values.
TerminalDescription directTerminal() {
    TerminalDescription description = paletteTerminal();
    description.type = "xterm-direct";
    // From 8 up the number is split into red, green and blue bytes: 0xAA5500 gives 38:2::170:85:0.
    // The number 12 would give 38:2::0:0:12, a very dark blue and not the light blue of a
    // 16-colour palette.
    description.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/"
                             "%{255}%&%d:%p1%{255}%&%d%;m";
    description.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/"
                             "%{255}%&%d:%p1%{255}%&%d%;m";
    description.colours = 0x1000000;
    description.rgbColours = true;
    return description;
}

// With colourTerm left out it is empty, so the choice and the description alone decide.
TerminalSettings settings(ColourChoice choice, std::string colourTerm = {}) {
    TerminalSettings chosen;
    chosen.colours = choice;
    chosen.colourTerm = std::move(colourTerm);
    return chosen;
}

struct SupportCase {
    const char *name;
    // A function and not a finished description, so that a case can name a helper or adjust its
    // result in a lambda.
    std::function<TerminalDescription()> description;
    TerminalSettings settings;
    bool pcPalette;
    bool brightColours;
};

void PrintTo(const SupportCase &c, std::ostream *out) {
    *out << c.name;
}

class ColourSupportTest : public ::testing::TestWithParam<SupportCase> {};

TEST_P(ColourSupportTest, PcPaletteWhereChosenOrWhereTwentyFourBitColourIsKnown) {
    const SupportCase &c = GetParam();
    const console::ColourSupport support = console::colourSupportOf(c.description(), c.settings);
    // Holds for the whole table, since the descriptions used all have colour sequences and colour
    // numbers; the tests further down cover those that lack them.
    EXPECT_TRUE(support.colours);
    EXPECT_EQ(support.pcPalette, c.pcPalette);
    EXPECT_EQ(support.brightColours, c.brightColours);
}

// An explicit choice outranks what is detected: terminal keeps the palette off despite
// "truecolor", and pc turns it on even with 8 colours. Under automatic, "truecolor" and "24bit"
// count and "yes" does not. brightColours is independent of the palette choice: it is true for the
// 256-colour descriptions and false for 8 colours or rgbColours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourSupportTest,
    ::testing::Values(
        SupportCase{"PaletteByDefault", paletteTerminal, {}, false, true},
        SupportCase{"ColourTermTruecolor", paletteTerminal,
                    settings(ColourChoice::automatic, "truecolor"), true, true},
        SupportCase{"ColourTerm24bit", paletteTerminal, settings(ColourChoice::automatic, "24bit"),
                    true, true},
        SupportCase{"ColourTermOther", paletteTerminal, settings(ColourChoice::automatic, "yes"),
                    false, true},
        SupportCase{"TerminalChosenDespiteColourTerm", paletteTerminal,
                    settings(ColourChoice::terminal, "truecolor"), false, true},
        SupportCase{"PcChosen", paletteTerminal, settings(ColourChoice::pc), true, true},
        SupportCase{"PcChosenOnEightColours", terminal_test::eightColourTerminal,
                    settings(ColourChoice::pc), true, false},
        SupportCase{"TcCapability",
                    [] {
                        TerminalDescription d = paletteTerminal();
                        d.type = "xterm-kitty";
                        d.trueColour = true;
                        return d;
                    },
                    {},
                    true,
                    true},
        SupportCase{"DirectType",
                    [] {
                        TerminalDescription d = paletteTerminal();
                        // Neither flag is set here, so the type's name alone brings the PC
                        // palette. The bright colours remain, because the sequences are still
                        // those of the 256-colour terminal.
                        d.type = "vte-direct";
                        return d;
                    },
                    {},
                    true,
                    true},
        SupportCase{"RgbCapability", directTerminal, {}, true, false},
        // Through setaf its colours 8 to 15 would be the 24-bit values 8 to 15: nearly black.
        SupportCase{"RgbCapabilityTerminalChosen", directTerminal, settings(ColourChoice::terminal),
                    false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColourSupportTest, WithoutColourSequencesNoChoiceGivesColours) {
    // Foreground and background sequences stay empty, so neither the pc choice nor "truecolor" has
    // anything to build on.
    TerminalDescription description;
    description.type = "vt100";
    description.reverse = "\x1b[7m";
    for (const ColourChoice choice :
         {ColourChoice::automatic, ColourChoice::pc, ColourChoice::terminal}) {
        const console::ColourSupport support =
            console::colourSupportOf(description, settings(choice, "truecolor"));
        EXPECT_FALSE(support.colours);
        EXPECT_FALSE(support.pcPalette);
        EXPECT_TRUE(support.reverse);
    }
    // Reverse video needs a sequence of its own; without one there is nothing left to stand in.
    description.reverse.clear();
    EXPECT_FALSE(console::colourSupportOf(description).reverse);
}

// Colour sequences without colour numbers are no colours either: reverse video stands in.
TEST(ColourSupportTest, WithoutColourNumbersReverseVideoStandsIn) {
    TerminalDescription description = terminal_test::eightColourTerminal();
    description.reverse = "\x1b[7m";
    // A negative number is how terminfo reports an absent numeric capability. The sequences and
    // the count of 8 colours are still there, so this value alone takes colours away.
    description.colourPairs = -1;
    const console::ColourSupport support =
        console::colourSupportOf(description, settings(ColourChoice::pc));
    EXPECT_FALSE(support.colours);
    EXPECT_FALSE(support.pcPalette);
    EXPECT_TRUE(support.reverse);
    // With the pairs back there are colours, and reverse is false although its sequence is still
    // set: it is a substitute for colours, not an addition to them.
    description.colourPairs = 64;
    EXPECT_FALSE(console::colourSupportOf(description).reverse);
}

// The glyph takes the screen's current colours, so setColours must come before this call. The cast
// keeps a character above 127 from turning negative where char is signed.
void writeAt(Screen &screen, int row, int column, char character) {
    screen.moveCursor(row, column);
    screen.writeGlyphInRow(static_cast<std::uint8_t>(character));
}

// The window is exactly the size of the screen, so no border bytes mix into the result. Each call
// also makes the screen the state the next call is compared with.
std::string update(FrameWriter &frames, const Screen &screen) {
    return frames.update(screen, console::layoutInWindow(25, 80), 25, 80);
}

struct PcFrameCase {
    const char *name;
    std::function<void(Screen &)> change;
    std::string bytes;
};

void PrintTo(const PcFrameCase &c, std::ostream *out) {
    *out << c.name;
}

class PcFrameTest : public ::testing::TestWithParam<PcFrameCase> {};

// In the PC palette each colour is its 24-bit value, both in one sequence, and only what
// changed is written.
TEST_P(PcFrameTest, WritesTheTwentyFourBitColoursThatChanged) {
    FrameWriter frames(paletteTerminal(), settings(ColourChoice::pc));
    Screen screen;
    // This frame's bytes are dropped: it only takes the clear and the starting look, white on
    // black, out of the comparison below.
    update(frames, screen);
    GetParam().change(screen);
    EXPECT_EQ(update(frames, screen), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PcFrameTest,
    ::testing::Values(
        PcFrameCase{"SameColoursNoSequence", [](Screen &s) { writeAt(s, 2, 2, 'A'); },
                    "\x1b[2;2HA"},
        PcFrameCase{"BrownOnBlue",
                    [](Screen &s) {
                        // Brown is 170;85;0 and blue 0;0;170. The second glyph needs neither a
                        // move nor colours, as the cursor already stands there and the look is the
                        // same.
                        s.setColours({console::brown, console::blue, false, console::black});
                        writeAt(s, 2, 2, 'A');
                        writeAt(s, 2, 3, 'B');
                    },
                    "\x1b[2;2H\x1b[38;2;170;85;0;48;2;0;0;170mAB"},
        PcFrameCase{"OnlyTheForeground",
                    [](Screen &s) {
                        s.setColours({console::red, console::black, false, console::black});
                        writeAt(s, 2, 2, 'A');
                        // The background stays black throughout, so the sequences for both glyphs
                        // carry only the 38;2 part.
                        s.setColours({console::yellow, console::black, false, console::black});
                        writeAt(s, 2, 3, 'B');
                    },
                    "\x1b[2;2H\x1b[38;2;170;0;0mA\x1b[38;2;255;255;85mB"},
        PcFrameCase{"OnlyTheBackground",
                    [](Screen &s) {
                        // White is already the foreground after the first frame, which leaves only
                        // the 48;2 part to write.
                        s.setColours({console::white, console::cyan, false, console::black});
                        writeAt(s, 2, 2, 'A');
                    },
                    "\x1b[2;2H\x1b[48;2;0;170;170mA"},
        // Light colours are their own values: no bold.
        PcFrameCase{
            "LightColoursWithoutBold",
            [](Screen &s) {
                // The light background is written as its full value too, 255;255;255, where the
                // basic colours of a terminal have no light background.
                s.setColours({console::darkGrey, console::brightWhite, false, console::black});
                writeAt(s, 2, 2, 'A');
                s.setColours({console::lightBlue, console::magenta, false, console::black});
                writeAt(s, 2, 3, 'B');
                s.setColours({console::lightGreen, console::green, false, console::black});
                writeAt(s, 2, 4, 'C');
                // The background goes from green back to black here, so 48;2;0;0;0 must be
                // written. The glyphs after this one keep black and carry only their foreground.
                s.setColours({console::lightCyan, console::black, false, console::black});
                writeAt(s, 2, 5, 'D');
                s.setColours({console::lightRed, console::black, false, console::black});
                writeAt(s, 2, 6, 'E');
                s.setColours({console::lightMagenta, console::black, false, console::black});
                writeAt(s, 2, 7, 'F');
                s.setColours({console::brightWhite, console::black, false, console::black});
                writeAt(s, 2, 8, 'G');
            },
            "\x1b[2;2H\x1b[38;2;85;85;85;48;2;255;255;255mA"
            "\x1b[38;2;85;85;255;48;2;170;0;170mB"
            "\x1b[38;2;85;255;85;48;2;0;170;0mC"
            "\x1b[38;2;85;255;255;48;2;0;0;0mD"
            "\x1b[38;2;255;85;85mE"
            "\x1b[38;2;255;85;255mF"
            "\x1b[38;2;255;255;255mG"},
        PcFrameCase{"BlinkStartsAfresh",
                    [](Screen &s) {
                        // The look is reset before blink is turned on, and the reset also drops
                        // the colours. Both are therefore written again, although white on black
                        // was in force before.
                        s.setColours({console::white, console::black, true, console::black});
                        writeAt(s, 2, 2, 'A');
                    },
                    "\x1b[2;2H\x1b[m\x1b[5m\x1b[38;2;170;170;170;48;2;0;0;0mA"}),
    [](const auto &info) { return std::string(info.param.name); });

// The first frame clears in the commonest blank's 24-bit colours.
TEST(PcFrameTest, FirstFrameClearsInTheBlanksColours) {
    // The automatic choice finds rgbColours and takes the PC palette. Its sequences have
    // semicolons and do not come from the description, whose own form has colons.
    FrameWriter frames(directTerminal(), settings(ColourChoice::automatic));
    Screen screen;
    screen.setColours({console::white, console::blue, false, console::black});
    // The clear fills the screen with blanks in the colours just set, so the order matters. As the
    // blanks are all alike, the window's clear paints them and no cell is drawn afterwards.
    screen.clear();
    EXPECT_EQ(update(frames, screen), "\x1b[m\x1b[38;2;170;170;170;48;2;0;0;170m\x1b[H\x1b[2J");
}

// Under a direct-colour description with its palette chosen, the light foregrounds are the 8
// basic colours in bold, never colour numbers 8 to 15.
TEST(PcFrameTest, DirectDescriptionWithTerminalColoursShowsLightColoursBold) {
    // Bright white is 15, shown as basic colour 7 with bold: 1 and then 37. Turning bold on begins
    // with a reset, so the black background is written again as 40.
    FrameWriter frames(directTerminal(), settings(ColourChoice::terminal));
    Screen screen;
    update(frames, screen);
    screen.setColours({console::brightWhite, console::black, false, console::black});
    writeAt(screen, 2, 2, 'A');
    EXPECT_EQ(update(frames, screen), "\x1b[2;2H\x1b[m\x1b[1m\x1b[37m\x1b[40mA");
}

// Without colours, cells on a light background are in reverse video.
TEST(ReverseVideoTest, LightBackgroundsAreReversedWithoutColours) {
    TerminalDescription description = terminal_test::eightColourTerminal();
    // With both colour sequences gone the description has no colours, and its reverse video comes
    // into use.
    description.foreground.clear();
    description.background.clear();
    description.reverse = "\x1b[7m";
    FrameWriter frames(description);
    Screen screen;
    update(frames, screen);
    screen.setColours({console::black, console::brightWhite, false, console::black});
    writeAt(screen, 25, 1, 'K');
    // White counts as a light background just as bright white does, so T shares the look of K and
    // needs no sequence. Blue counts as dark: before V a full reset takes reverse video off again.
    screen.setColours({console::black, console::white, false, console::black});
    writeAt(screen, 25, 2, 'T');
    screen.setColours({console::white, console::blue, false, console::black});
    writeAt(screen, 25, 3, 'V');
    EXPECT_EQ(update(frames, screen), "\x1b[25;1H\x1b[m\x1b[7mKT\x1b[mV");
}

} // namespace
