/*
 * Supplies expected screens as plain data, for parameterised tests to run through the prompt
 * preview. One list gives the text of the whole screen and the cursor's place, the other the
 * colours of one chosen cell. Both expect the prompt to be drawn three times, each time on a new
 * line and with the state the one before left behind, so a case also covers what carries over:
 * colours, a saved position, scrolling. A test may also take just the names and prompts and ignore
 * the expected screens.
 */
#pragma once

// The preview table of the unit tests: prompts with the screen DOS shows for them, and
// prompts with the colours of one cell.
#include "console/screen/Screen.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace preview_table {

using console::PcColour;

struct PreviewCase {
    // Used in test names, where the cases of both lists can end up in one suite: keep it unique
    // across the two, with only letters, digits and underscores.
    const char *name;
    std::string prompt;
    // Rows from the top, without trailing blanks; every row below them is blank.
    std::vector<std::string> rows;
    // Where the cursor stands after the third prompt, counted from 1. Four characters of C:\> on
    // row 3 leave it at row 3, column 5.
    int cursorRow, cursorColumn;
};

struct CellColours {
    // Counted from 1 at the top left, so 25, 80 is the bottom right cell.
    int row, column;
    // PcColour::white is the normal light grey that a reset gives, not the bright white of bold
    // text.
    int foreground, background;
    bool blink = false;
};

struct ColourCase {
    const char *name;
    std::string prompt;
    CellColours expected;
};

// Lets GoogleTest show a case by its name. It has to stand in the namespace of the type to be
// found, and to be inline because several sources may include this header.
inline void PrintTo(const PreviewCase &c, std::ostream *out) {
    *out << c.name;
}

inline void PrintTo(const ColourCase &c, std::ostream *out) {
    *out << c.name;
}

// Five more than a row holds: with wrap on it fills 80 columns and puts 5 on the next row, and
// with wrap off the last five all land on column 80.
inline const std::string eightyFive(85, 'x');

inline std::vector<PreviewCase> previewTextCases() {
    // Most rows appear three times, but a prompt that moves the cursor can draw over its earlier
    // copies. In RestoreWithoutSaveGoesHome the first prompt writes ab on row 1, goes home and
    // turns it into Xb; the line end then leads to row 2, where the second and third both write ab
    // before putting X on row 1 again. In DownStopsAtTheLastRow each line end on row 25 scrolls,
    // which leaves the three X on rows 23 to 25.
    return {
        PreviewCase{"PathAndGreaterThan", "$P$G", {"C:\\>", "C:\\>", "C:\\>"}, 3, 5},
        PreviewCase{"CodesInEitherCase", "$p$g", {"C:\\>", "C:\\>", "C:\\>"}, 3, 5},
        PreviewCase{"EveryLiteralCode", "$q$$$b$l$g$n", {"=$|<>C", "=$|<>C", "=$|<>C"}, 3, 7},
        PreviewCase{"TimeDateVersion",
                    "$t $d $v",
                    {"14:05:09.42 Wed 12-23-2026 MS-DOS Version 6.22",
                     "14:05:09.42 Wed 12-23-2026 MS-DOS Version 6.22",
                     "14:05:09.42 Wed 12-23-2026 MS-DOS Version 6.22"},
                    3,
                    47},
        PreviewCase{
            "UnknownCodesAndALastDollarShowNothing", "a$xb$*c$", {"abc", "abc", "abc"}, 3, 4},
        PreviewCase{"TwoLines", "$p$_$g", {"C:\\", ">", "C:\\", ">", "C:\\", ">"}, 6, 2},
        PreviewCase{"BackspaceErases", "ab$h$hc", {"c", "c", "c"}, 3, 2},
        PreviewCase{"BackspaceStopsAtColumnOne", "$hX", {"X", "X", "X"}, 3, 2},
        PreviewCase{"WrapAtColumnEighty",
                    eightyFive,
                    {std::string(80, 'x'), "xxxxx", std::string(80, 'x'), "xxxxx",
                     std::string(80, 'x'), "xxxxx"},
                    6,
                    6},
        PreviewCase{"WrapOffOverwritesColumnEighty",
                    "$e[7l" + eightyFive,
                    {std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x')},
                    3,
                    80},
        PreviewCase{"SaveMoveRestore",
                    "$e[s$e[1;70HTOP$e[u$p$g",
                    {"C:\\>" + std::string(65, ' ') + "TOP", "C:\\>", "C:\\>"},
                    3,
                    5},
        PreviewCase{"RestoreWithoutSaveGoesHome", "ab$e[uX", {"Xb", "ab"}, 1, 2},
        PreviewCase{"MovesStopAtTheEdges",
                    "$e[5;10H$e[2A$e[3C$e[D*$e[99A$e[99D#",
                    {"#", "", "           *"},
                    1,
                    2},
        PreviewCase{"RowBeyondTheScreenIgnoresTheMove", "$e[30;5HX", {"X", "X", "X"}, 3, 2},
        PreviewCase{
            "ColumnBeyondTheScreenStopsAtIt", "$e[2;99HX", {"", std::string(79, ' ') + "X"}, 3, 1},
        PreviewCase{"DownStopsAtTheLastRow",
                    "$e[30BX",
                    {"", "", "", "", "", "", "", "", "", "",  "",  "", "",
                     "", "", "", "", "", "", "", "", "", "X", "X", "X"},
                    25,
                    2},
        PreviewCase{"LastRowScrollsTheWholeScreen",
                    "$e[25;1HZ",
                    {"", "", "", "", "", "", "", "", "", "",  "",  "", "",
                     "", "", "", "", "", "", "", "", "", "Z", "Z", "Z"},
                    25,
                    2},
        PreviewCase{"ClearScreenWhateverItsParameter", "X$e[0J", {}, 1, 1},
        PreviewCase{"EscapeWithoutBracketShowsTheNextCharacter", "$eXY", {"XY", "XY", "XY"}, 3, 3},
        PreviewCase{"UnknownCommandIsShown", "$e[5ZQ", {"ZQ", "ZQ", "ZQ"}, 3, 3},
        PreviewCase{
            "QuotedKeyReassignmentShowsNothing", "$e[0;68;\"dir\";13pA", {"A", "A", "A"}, 3, 2},
        PreviewCase{
            "TabToTheNextEighthColumn", "a\tb", {"a       b", "a       b", "a       b"}, 3, 10},
        PreviewCase{"UnfinishedSequenceTakesTheLineEnd", "A$e[31", {"A", "A", "A"}, 3, 2}};
}

inline std::vector<ColourCase> previewColourCases() {
    // The cell is chosen so that only the behaviour named can colour it.
    // ColoursLastIntoTheNextPrompt looks at row 2, since the first X is drawn before the red is
    // set. The clearing and scrolling cases look at cells no character was written to, such as
    // column 80. ReverseKeepsTheBrightBit gives dark grey because black takes over the bright bit
    // of the 1, and ParametersAreOneByte gives red because 287 - 256 = 31.
    return {
        ColourCase{"ChooserColours", "$e[32;40m$p$g", {1, 1, PcColour::green, PcColour::black}},
        ColourCase{
            "BoldIsTheBrightColour", "$e[1;33;44mX", {1, 1, PcColour::yellow, PcColour::blue}},
        ColourCase{"AnsiOrderIsNotPcOrder", "$e[31;46mX", {1, 1, PcColour::red, PcColour::cyan}},
        ColourCase{"BlinkFlag", "$e[5;37mX", {1, 1, PcColour::white, PcColour::black, true}},
        ColourCase{"ReverseKeepsTheBrightBit",
                   "$e[1;32;44;7mX",
                   {1, 1, PcColour::darkGrey, PcColour::white}},
        ColourCase{
            "ConcealedIsBlackOnBlack", "$e[31;44;8mX", {1, 1, PcColour::black, PcColour::black}},
        ColourCase{
            "UnderlineIsBlueOnAColourScreen", "$e[33;4mX", {1, 1, PcColour::blue, PcColour::black}},
        ColourCase{"ResetToLightGreyOnBlack",
                   "$e[1;31;44m$e[0mX",
                   {1, 1, PcColour::white, PcColour::black}},
        ColourCase{
            "NoParameterIsAReset", "$e[1;31;44m$e[mX", {1, 1, PcColour::white, PcColour::black}},
        ColourCase{"UnknownParametersChangeNothing",
                   "$e[3;22;31mX",
                   {1, 1, PcColour::red, PcColour::black}},
        // Each character of a quoted string is a parameter: "x" (120, ignored), then the 0
        // that closes it, a reset.
        ColourCase{
            "QuotedTextIsParameters", "$e[1\"x\"mX", {1, 1, PcColour::white, PcColour::black}},
        // The 65th parameter and after fall on the last kept one: 311, one byte 55, ignored.
        ColourCase{"ParametersPastTheLimitAreDropped",
                   "$e[" + std::string(64, ';') + "31;1mX",
                   {1, 1, PcColour::white, PcColour::black}},
        ColourCase{"ParametersAreOneByte", "$e[287mX", {1, 1, PcColour::red, PcColour::black}},
        ColourCase{
            "ColoursLastIntoTheNextPrompt", "X$e[41m", {2, 1, PcColour::white, PcColour::red}},
        ColourCase{"ClearScreenInTheCurrentColours",
                   "$e[44m$e[2J",
                   {25, 80, PcColour::white, PcColour::blue}},
        ColourCase{"ClearLineInTheCurrentColours",
                   "$e[41mab$e[K",
                   {1, 80, PcColour::white, PcColour::red}},
        ColourCase{"ClearLineLeavesTheRowsBelow",
                   "$e[s$e[41m$e[K$e[0m$e[u",
                   {4, 1, PcColour::white, PcColour::black}},
        ColourCase{"ScrolledInRowInTheCurrentColours",
                   "$e[44m$e[25;1HZ",
                   {25, 80, PcColour::white, PcColour::blue}},
        ColourCase{"TextModeClearsInLightGreyOnBlack",
                   "$e[44m$e[=3h",
                   {10, 10, PcColour::white, PcColour::black}}};
}

} // namespace preview_table
