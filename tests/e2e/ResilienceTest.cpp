#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using e2e::CursorShape;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::savedPrompt;

constexpr std::string_view enlargeRequest =
    "Please enlarge the window to 80 by 25 or press Ctrl-C to quit";

// The request, over as many rows as the window's width needs, and nothing else; in a window
// too small for all of it, as much of it as the window holds.
bool asksToEnlarge(const ScreenSnapshot &shown) {
    std::string text;
    int rowsUsed = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        const std::string line = shown.trimmed(row);
        if (!line.empty()) {
            text += text.empty() ? line : " " + line;
            rowsUsed = row;
        }
    }
    return text == enlargeRequest ||
           (rowsUsed == shown.rows && !text.empty() && enlargeRequest.starts_with(text));
}

std::string fileIn(const TerminalSession &session, const std::string &name) {
    return testing_support::fileBytes(session.directory() / name);
}

void waitOrFail(TerminalSession &session, const std::function<bool(const ScreenSnapshot &)> &shown,
                const char *what) {
    if (!session.waitFor(shown)) {
        throw std::runtime_error(std::string("no ") + what + ":\n" +
                                 e2e::describeScreen(session.screen()));
    }
}

// A window one row short of the screen.
SessionOptions oneRowShort() {
    SessionOptions small;
    small.rows = 24;
    return small;
}

// Starts the program in a window too small for the screen and waits until it asks for more.
void startAndWaitForEnlargeRequest(TerminalSession &session) {
    session.startProgram();
    waitOrFail(session, asksToEnlarge, "request to enlarge the window");
}

// The same screen as far as the user can tell: every cell, and the cursor where it shows.
void expectSameScreen(const ScreenSnapshot &shown, const ScreenSnapshot &expected) {
    ASSERT_EQ(e2e::cellDifference(shown, expected), "");
    EXPECT_EQ(shown.cursorVisible, expected.cursorVisible);
    if (expected.cursorVisible) {
        EXPECT_EQ(shown.cursorRow, expected.cursorRow);
        EXPECT_EQ(shown.cursorColumn, expected.cursorColumn);
        EXPECT_EQ(shown.cursorShape, expected.cursorShape);
    }
}

// Places in the dialogue, each reached from the start screen and waited for.
struct Place {
    const char *name;
    std::function<void(TerminalSession &)> reach;
};

void PrintTo(const Place &place, std::ostream *out) {
    *out << place.name;
}

const Place atTheMenu{"Menu", [](TerminalSession &session) {
                          session.typeText("ab");
                          waitOrFail(
                              session,
                              [](const ScreenSnapshot &shown) {
                                  return shown.trimmed(15) ==
                                         "Save cursor position+Restore cursor position+";
                              },
                              "echo");
                      }};

const Place inTheColourChooser{"ColourChooser", [](TerminalSession &session) {
                                   session.typeText("v");
                                   waitOrFail(
                                       session,
                                       [](const ScreenSnapshot &shown) {
                                           return shown.text(10, 49, 22) ==
                                                  "R -- White  background";
                                       },
                                       "colour chooser");
                               }};

// In the middle of a line, in insert mode: the cursor is a block inside the line.
const Place inTheMiddleOfALine{"TextEntry", [](TerminalSession &session) {
                                   e2e::openTextEntry(session);
                                   session.typeText("hello wor");
                                   session.pressKey(Key::left);
                                   session.pressKey(Key::left);
                                   session.pressKey(Key::insert);
                                   waitOrFail(
                                       session,
                                       [](const ScreenSnapshot &shown) {
                                           return shown.trimmed(1) == "Enter text: hello wor" &&
                                                  shown.cursorVisible && shown.cursorColumn == 20 &&
                                                  shown.cursorShape == CursorShape::block;
                                       },
                                       "line in insert mode");
                               }};

const Place inTheFileName{
    "FileName", [](TerminalSession &session) {
        session.typeText("t");
        waitOrFail(
            session, [](const ScreenSnapshot &shown) { return shown.trimmed(15) == "Print path+"; },
            "echo");
        session.typeText("xp");
        waitOrFail(
            session,
            [](const ScreenSnapshot &shown) {
                return shown.trimmed(25) == "Enter file name ->" && shown.cursorVisible;
            },
            "file name prompt");
    }};

const Place atTheClosingScreen{
    "ClosingScreen", [](TerminalSession &session) {
        inTheFileName.reach(session);
        session.typeText("T.BAT\r");
        waitOrFail(
            session,
            [](const ScreenSnapshot &shown) { return shown.text(25, 1, 15) == "prompt-designer"; },
            "closing screen");
    }};

// ---- Windows too small, and back --------------------------------------------------------

struct ShrinkCase {
    Place place;
    int rows;
    int columns;
    // Typed while the window is too small, in as many writes to the terminal.
    std::function<void(TerminalSession &)> typeWhileSmall;
    int writes;
};

void PrintTo(const ShrinkCase &shrink, std::ostream *out) {
    *out << shrink.place.name << " in " << shrink.rows << "x" << shrink.columns;
}

const std::vector<ShrinkCase> shrinkCases{
    {atTheMenu, 24, 80, [](TerminalSession &session) { session.typeText("ty"); }, 1},
    {inTheColourChooser, 25, 79, [](TerminalSession &session) { session.typeText("bi"); }, 1},
    {inTheMiddleOfALine, 10, 40,
     [](TerminalSession &session) {
         session.typeText("X");
         session.pressKey(Key::up);
     },
     2},
    {inTheFileName, 3, 20, [](TerminalSession &session) { session.typeText("A.BAT\r"); }, 1},
};

class ShrinkTest : public ::testing::TestWithParam<ShrinkCase> {};

// Keys typed while the screen cannot be seen are refused with a beep for each read of them,
// and never act, then or later.
TEST_P(ShrinkTest, AsksToEnlargeRefusesTheKeysTypedMeanwhileAndComesBackWhole) {
    const ShrinkCase &shrink = GetParam();
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    shrink.place.reach(session);
    session.settle();
    const ScreenSnapshot before = session.screen();
    const int bellsBefore = session.bells();

    session.resize(shrink.rows, shrink.columns);
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << e2e::describeScreen(session.screen());
    EXPECT_FALSE(session.screen().cursorVisible);
    shrink.typeWhileSmall(session);
    ASSERT_TRUE(session.waitForBells(bellsBefore + 1)) << "the keys were not refused";
    session.settle();
    EXPECT_TRUE(asksToEnlarge(session.screen())) << e2e::describeScreen(session.screen());
    const int bellsWhileSmall = session.bells();
    EXPECT_LE(bellsWhileSmall - bellsBefore, shrink.writes);

    session.resize(25, 80);
    session.settle();
    expectSameScreen(session.screen(), before);
    EXPECT_EQ(session.bells(), bellsWhileSmall);
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(std::filesystem::is_empty(session.directory()));
}

INSTANTIATE_TEST_SUITE_P(Places, ShrinkTest, ::testing::ValuesIn(shrinkCases),
                         [](const auto &info) { return std::string(info.param.place.name); });

// The break key is the one key that acts while the screen cannot be seen; 80 by 24 is a
// common default window.
struct SmallWindowBreak {
    const char *name;
    int rows;
    int columns;
    std::optional<Place> place; // none: started in the small window
    std::string breakBytes;
};

void PrintTo(const SmallWindowBreak &breaking, std::ostream *out) {
    *out << breaking.name;
}

const std::vector<SmallWindowBreak> smallWindowBreaks{
    {"CtrlCStartedIn80x24", 24, 80, std::nullopt, "\x03"},
    {"EscCtrlCStartedIn80x24", 24, 80, std::nullopt, "\x1b\x03"},
    {"CtrlCInTheLineShrunkTo10x40", 10, 40, inTheMiddleOfALine, "\x03"},
    {"CtrlCAfterOtherKeysInTheFileName", 24, 80, inTheFileName, "q\x1c\x03"},
};

class SmallWindowBreakTest : public ::testing::TestWithParam<SmallWindowBreak> {};

TEST_P(SmallWindowBreakTest, EndsTheProgramAtOnceWithBreakAndStatus130) {
    const SmallWindowBreak &breaking = GetParam();
    SessionOptions options;
    if (!breaking.place) {
        options.rows = breaking.rows;
        options.columns = breaking.columns;
    }
    TerminalSession session(options);
    if (breaking.place) {
        e2e::startAndWaitForStartScreen(session);
        breaking.place->reach(session);
        session.settle();
        session.resize(breaking.rows, breaking.columns);
    } else {
        session.startProgram();
    }
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << e2e::describeScreen(session.screen());

    session.sendBytes(breaking.breakBytes);
    EXPECT_EQ(session.waitForExit(), 130);
    // The user never saw the program's screen: what stays is a clean screen with the break,
    // then the line for the shell, if any, and nothing of the screen cut to the window.
    const ScreenSnapshot shown = session.screen();
    std::vector<std::string> rowsShown;
    for (int row = 1; row <= shown.rows; ++row) {
        if (!shown.trimmed(row).empty()) {
            rowsShown.push_back(shown.trimmed(row));
        }
    }
    ASSERT_FALSE(rowsShown.empty());
    EXPECT_EQ(rowsShown.front(), "*Break*") << testing::PrintToString(rowsShown);
    EXPECT_LE(rowsShown.size(), 2u) << testing::PrintToString(rowsShown);
    if (rowsShown.size() == 2) {
        EXPECT_TRUE(rowsShown[1].starts_with("prompt-designer: not saved: "))
            << testing::PrintToString(rowsShown);
    }
    EXPECT_FALSE(shown.alternateScreen);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_TRUE(std::filesystem::is_empty(session.directory()));
}

INSTANTIATE_TEST_SUITE_P(Ways, SmallWindowBreakTest, ::testing::ValuesIn(smallWindowBreaks),
                         [](const auto &info) { return std::string(info.param.name); });

// Keys that would save and end the program, typed unseen one by one, do nothing once the
// window is large enough; nor does the quit key of a terminal's line discipline.
TEST(SmallWindowKeysTest, KeysTypedUnseenNeverActLater) {
    TerminalSession session(oneRowShort());
    startAndWaitForEnlargeRequest(session);
    for (const std::string_view key : {"t", "x", "q", "\x1c", "\x1a"}) {
        session.sendBytes(key);
        session.settle(TerminalSession::Timeout{50});
    }
    session.settle();
    EXPECT_TRUE(session.running());

    session.resize(25, 80);
    e2e::waitForStartScreen(session);
    EXPECT_EQ(session.screen().trimmed(15), "") << "the echo strip shows a key typed unseen";
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(std::filesystem::is_empty(session.directory()));
}

// A paste into a window too small gives one beep, not one for every key.
TEST(SmallWindowKeysTest, KeysTakenInOneReadAreRefusedWithOneBeep) {
    TerminalSession session(oneRowShort());
    startAndWaitForEnlargeRequest(session);
    session.settle();

    session.sendBytes(std::string(40, 't'));
    ASSERT_TRUE(session.waitForBells(1));
    session.settle(TerminalSession::Timeout{1000});
    EXPECT_EQ(session.bells(), 1);
}

TEST(SmallWindowKeysTest, PreviewEndsOnAnyKeyAlsoWhileTheWindowIsTooSmall) {
    SessionOptions small;
    small.rows = 24;
    small.arguments = {"--preview"};
    TerminalSession session(small);
    {
        std::ofstream file(session.directory() / "AUTOEXEC.BAT", std::ios::binary);
        file << "PROMPT $p$g\r\n";
    }
    startAndWaitForEnlargeRequest(session);
    session.typeText("a");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
}

// A terminal that says its size is 0 by 0 does not know it (a serial line): the screen is
// drawn, for the window could never be seen to grow.
TEST(SmallWindowKeysTest, WindowOfUnknownSizeShowsTheScreen) {
    SessionOptions unknown;
    unknown.sizeUnknown = true;
    TerminalSession session(unknown);
    e2e::startAndWaitForStartScreen(session);
    session.typeText("t");
    EXPECT_TRUE(session.waitForText(15, 1, "Print path+")) << e2e::describeScreen(session.screen());
}

// ---- Asking the terminal to grow ----------------------------------------------------------

// xterm's request to give the window a size, rows first.
std::string windowSizeRequest(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool hasWindowSizeRequest(const std::string &output) {
    static const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
    return std::regex_search(output, request);
}

// Once the program asked for the window to grow to 80 by 25, and only once, grows it so and
// waits for the start screen in it.
void growAsAsked(TerminalSession &session) {
    if (!session.waitUntil(
            [&] { return occurrences(session.output(), windowSizeRequest(25, 80)) == 1; })) {
        throw std::runtime_error("the window was not asked to grow once to 80 by 25");
    }
    session.resize(25, 80);
    e2e::waitForStartScreen(session);
}

void quitWithNothingChosen(TerminalSession &session, int top = 1, int left = 1) {
    e2e::waitForStartScreen(session, top, left);
    session.typeText("x");
    ASSERT_EQ(session.waitForExit(), 0);
}

// An xterm-like terminal is asked once to grow the window to 80 by 25; this one does it, and
// gets the old size back at the end.
TEST(GrowRequestTest, AsksOnceAndGivesTheOldSizeBackAtTheEnd) {
    TerminalSession session(oneRowShort());
    startAndWaitForEnlargeRequest(session);
    growAsAsked(session);
    session.resize(24, 80);
    ASSERT_TRUE(session.waitFor(asksToEnlarge)) << e2e::describeScreen(session.screen());
    session.settle();
    EXPECT_EQ(occurrences(session.output(), windowSizeRequest(25, 80)), 1u) << "asked again";
    const std::size_t outputBefore = session.output().size();
    session.resize(25, 80);

    quitWithNothingChosen(session);
    EXPECT_EQ(occurrences(session.output().substr(outputBefore), windowSizeRequest(24, 80)), 1u);
}

// After a break the last screen stays on the terminal: the window keeps the size the program
// grew it to, which the old size would cut, and the whole screen stands on it.
TEST(GrowRequestTest, KeepsTheGrownSizeWhenTheLastScreenStays) {
    TerminalSession session(oneRowShort());
    startAndWaitForEnlargeRequest(session);
    growAsAsked(session);
    session.typeText("c", e2e::modifier::ctrl);
    ASSERT_EQ(session.waitForExit(), 130);
    EXPECT_EQ(session.output().find(windowSizeRequest(24, 80)), std::string::npos)
        << "the old size asked back under the screen left behind";
    const ScreenSnapshot shown = session.screen();
    EXPECT_TRUE(shown.contains("*Break*")) << e2e::describeScreen(shown);
    // The banner, the screen's bottom row, stays; the shell goes on on a new line below.
    EXPECT_EQ(shown.trimmed(24), e2e::titleBanner.substr(0, 79)) << e2e::describeScreen(shown);
    EXPECT_EQ(shown.trimmed(25), "");
    EXPECT_EQ(shown.cursorRow, 25);
}

// A window made wider, but too low, is asked for the rows only.
TEST(GrowRequestTest, KeepsTheColumnsOfAWiderWindow) {
    SessionOptions wide;
    wide.rows = 20;
    wide.columns = 100;
    TerminalSession session(wide);
    startAndWaitForEnlargeRequest(session);
    EXPECT_TRUE(session.waitUntil(
        [&] { return occurrences(session.output(), windowSizeRequest(25, 100)) == 1; }));
}

// A size the user chose after the request stays.
TEST(GrowRequestTest, LeavesASizeTheUserChoseSince) {
    TerminalSession session(oneRowShort());
    startAndWaitForEnlargeRequest(session);
    session.resize(30, 100);
    quitWithNothingChosen(session, 3, 11);
    EXPECT_EQ(session.output().find("\x1b[8;24;80t"), std::string::npos);
}

// Terminals of other types are never sent the request: some would show it as text.
TEST(GrowRequestTest, NotSentToOtherTerminalTypes) {
    for (const char *type : {"tmux-256color", "linux", "vt220"}) {
        SCOPED_TRACE(type);
        SessionOptions small;
        small.rows = 24;
        small.term = type;
        TerminalSession session(small);
        startAndWaitForEnlargeRequest(session);
        session.resize(25, 80);
        quitWithNothingChosen(session);
        EXPECT_FALSE(hasWindowSizeRequest(session.output()));
    }
}

TEST(ResizeTest, ResizesInQuickSuccessionEndWithTheWholeScreenOfTheLastSize) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    inTheMiddleOfALine.reach(session);
    session.settle();
    for (const auto &[rows, columns] :
         {std::pair{20, 70}, {40, 120}, {10, 30}, {26, 81}, {24, 100}, {25, 80}}) {
        session.resize(rows, columns);
    }
    // A key that arrives while the window is too small is refused, so the last size must have
    // been taken before typing on: the whole screen drawn again, which the small sizes cut.
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == "Enter text: hello wor" &&
               shown.trimmed(3).ends_with("L -- Print $ (why would you?)") &&
               shown.trimmed(25).ends_with("1985");
    })) << e2e::describeScreen(session.screen());
    session.typeText("X");
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == "Enter text: hello wXor";
    })) << e2e::describeScreen(session.screen());
    session.settle();

    TerminalSession unresized;
    e2e::startAndWaitForStartScreen(unresized);
    inTheMiddleOfALine.reach(unresized);
    unresized.typeText("X");
    ASSERT_TRUE(unresized.waitFor(
        [](const ScreenSnapshot &shown) { return shown.trimmed(1) == "Enter text: hello wXor"; }));
    unresized.settle();
    expectSameScreen(session.screen(), unresized.screen());
}

// A large window made smaller, but still large enough: the terminal keeps the rows the cursor
// needs and drops others, and the screen is drawn again, centred in the new size.
TEST(ResizeTest, LargeWindowMadeSmallerButLargeEnoughShowsTheScreenCentredAnew) {
    SessionOptions large;
    large.rows = 40;
    large.columns = 100;
    TerminalSession session(large);
    session.startProgram();
    e2e::waitForStartScreen(session, 8, 11);
    e2e::openTextEntry(session, 8, 11);
    session.typeText("resized");
    ASSERT_TRUE(session.waitForText(8, 11, "Enter text: resized"));
    session.settle();

    session.resize(27, 84);
    session.typeText("!");
    ASSERT_TRUE(session.waitForText(2, 3, "Enter text: resized!"))
        << e2e::describeScreen(session.screen());
    session.settle();

    SessionOptions sameSize;
    sameSize.rows = 27;
    sameSize.columns = 84;
    TerminalSession unresized(sameSize);
    unresized.startProgram();
    e2e::waitForStartScreen(unresized, 2, 3);
    e2e::openTextEntry(unresized, 2, 3);
    unresized.typeText("resized!");
    ASSERT_TRUE(unresized.waitForText(2, 3, "Enter text: resized!"));
    unresized.settle();
    expectSameScreen(session.screen(), unresized.screen());
}

// ---- The terminal goes away --------------------------------------------------------------

// Processor time, in clock ticks, that a program may use from its start to its end here: its
// start-up and drawing take a few. A program that spun on a dead terminal even for a second
// would use a hundred.
constexpr long fewTicks = 50;
constexpr int exitAfterHangUp = 129;

struct TerminalLoss {
    const char *name;
    bool controllingTerminal;
    std::function<void(TerminalSession &)> happen;
};

void PrintTo(const TerminalLoss &loss, std::ostream *out) {
    *out << loss.name;
}

const std::vector<TerminalLoss> terminalLosses{
    // The hang-up sends SIGHUP, and reads and writes fail.
    {"PseudoTerminalClosed", true, [](TerminalSession &session) { session.closeTerminal(); }},
    // No SIGHUP: only reads and writes fail.
    {"ClosedWithoutHangUpSignal", false, [](TerminalSession &session) { session.closeTerminal(); }},
    // The signal alone, the terminal still there.
    {"HangUpSignal", true, [](TerminalSession &session) { session.sendSignal(SIGHUP); }},
};

const std::vector<Place> placesToLoseTheTerminal{atTheMenu, inTheColourChooser, inTheMiddleOfALine,
                                                 inTheFileName, atTheClosingScreen};

class TerminalLossTest : public ::testing::TestWithParam<std::tuple<TerminalLoss, Place>> {};

TEST_P(TerminalLossTest, EndsAtOnceWithStatus129WithoutSpinning) {
    const auto &[loss, place] = GetParam();
    SessionOptions options;
    options.controllingTerminal = loss.controllingTerminal;
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    place.reach(session);
    session.settle();

    loss.happen(session);
    const std::optional<long> ticks = session.cpuTicksAtExit();
    ASSERT_TRUE(ticks.has_value()) << "still running after the terminal went away";
    EXPECT_LT(*ticks, fewTicks);
    EXPECT_EQ(session.waitForExit(), exitAfterHangUp);
    if (std::string_view(place.name) == atTheClosingScreen.name) {
        EXPECT_EQ(fileIn(session, "T.BAT"), savedPrompt("PROMPT $p"));
    } else {
        EXPECT_TRUE(std::filesystem::is_empty(session.directory()));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalLossTest,
                         ::testing::Combine(::testing::ValuesIn(terminalLosses),
                                            ::testing::ValuesIn(placesToLoseTheTerminal)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::get<1>(info.param).name;
                         });

// The whole dialogue typed at once and the terminal lost right after, at moments that fall
// before, during and after the saving (here, within the first tenths of a millisecond): the
// file is either untouched or complete, never cut short.
TEST(TerminalLossDuringSavingTest, LeavesTheFileWholeOrUntouched) {
    const std::string existing = "@ECHO OFF\r\n\x1a";
    std::string appended = "@ECHO OFF\r\n   \r\nPROMPT $p$g\x1a";
    appended.resize(128, '\0');
    for (const int delayUs : {0, 20, 40, 60, 80, 100, 120, 150, 200, 400, 1000}) {
        for (const bool newFile : {true, false}) {
            SCOPED_TRACE(std::to_string(delayUs) + " microseconds, " +
                         (newFile ? "new file" : "append"));
            TerminalSession session;
            {
                std::ofstream file(session.directory() / "AUTOEXEC.BAT", std::ios::binary);
                file << existing;
            }
            e2e::startAndWaitForStartScreen(session);
            session.typeText(newFile ? "toxpSAVED.BAT\r" : "tox\r");
            usleep(static_cast<useconds_t>(delayUs));
            session.closeTerminal();
            ASSERT_TRUE(session.cpuTicksAtExit().has_value());
            EXPECT_EQ(session.waitForExit(), exitAfterHangUp);
            if (newFile) {
                EXPECT_EQ(fileIn(session, "AUTOEXEC.BAT"), existing);
                if (std::filesystem::exists(session.directory() / "SAVED.BAT")) {
                    EXPECT_EQ(fileIn(session, "SAVED.BAT"), savedPrompt("PROMPT $p$g"));
                }
            } else {
                const std::string now = fileIn(session, "AUTOEXEC.BAT");
                if (now != existing) {
                    EXPECT_EQ(now, appended);
                }
            }
        }
    }
}

// ---- Signals from outside -----------------------------------------------------------------

struct EndingSignal {
    const char *name;
    int number;
};

void PrintTo(const EndingSignal &signal, std::ostream *out) {
    *out << signal.name;
}

class EndingSignalAnywhereTest : public ::testing::TestWithParam<std::tuple<EndingSignal, Place>> {
};

// Also where the cursor shows, in a shape of the program's own.
TEST_P(EndingSignalAnywhereTest, RestoresTheTerminalAsFoundAndExitsWith128PlusTheSignal) {
    const auto &[signal, place] = GetParam();
    SessionOptions options;
    options.shownBefore = "$ prompt-designer\r\n";
    TerminalSession session(options);
    const ScreenSnapshot before = session.screen();
    e2e::startAndWaitForStartScreen(session);
    place.reach(session);
    session.settle();

    session.sendSignal(signal.number);
    EXPECT_EQ(session.waitForExit(), 128 + signal.number);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot after = session.screen();
    EXPECT_FALSE(after.alternateScreen);
    // Where a part was chosen, the design that was not saved is left on the row where the
    // shell's cursor was; every other row is as found.
    if (std::string_view(place.name) == inTheFileName.name) {
        EXPECT_EQ(after.trimmed(2), "prompt-designer: not saved: PROMPT $p");
        for (int row = 1; row <= after.rows; ++row) {
            if (row != 2) {
                EXPECT_EQ(after.text(row), before.text(row)) << row;
            }
        }
        EXPECT_EQ(after.cursorRow, 3);
    } else {
        EXPECT_EQ(after, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EndingSignalAnywhereTest,
                         ::testing::Combine(::testing::Values(EndingSignal{"Terminate", SIGTERM},
                                                              EndingSignal{"Interrupt", SIGINT}),
                                            ::testing::Values(inTheColourChooser,
                                                              inTheMiddleOfALine, inTheFileName)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "In" +
                                    std::get<1>(info.param).name;
                         });

// A request to stop (SIGTSTP, as a shell sends it) hands the terminal back as found before
// the program stops, and takes it again with the whole screen drawn anew when the program
// goes on. (Here the program is alone in its process group, so the stop itself is skipped.)
TEST(StopRequestTest, HandsTheTerminalBackAndTakesItAgainWithTheScreenWhole) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    inTheMiddleOfALine.reach(session);
    session.settle();
    const ScreenSnapshot shownBefore = session.screen();
    const std::size_t outputBefore = session.output().size();

    session.sendSignal(SIGTSTP);
    session.settle();
    const std::string answer = session.output().substr(outputBefore);
    const std::size_t leftScreen = answer.find("\x1b[?1049l");
    ASSERT_NE(leftScreen, std::string::npos) << "the terminal was not handed back";
    EXPECT_NE(answer.find("\x1b[?1049h", leftScreen), std::string::npos);
    EXPECT_EQ(session.screen(), shownBefore);
    EXPECT_FALSE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_TRUE(session.running());
}

} // namespace
