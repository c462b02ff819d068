/*
 * Drives the console against a scripted terminal and a clock of the fixture's own, through text
 * placement, colours, error reports, the ways a program ends, keys and tones. A test queues keys,
 * breaks or signals on the terminal, makes console calls, then reads the console's screen and the
 * tones, waits and last shown screen the terminal recorded. Calls that end the program run inside
 * exitOf, which gives the exit status and what becomes of the final screen. Only the first of
 * several tones sounds at once, so letTonesPlay has to run before the later ones are read.
 */
#include "ConsoleFixture.hpp"
#include "ScreenText.hpp"

#include "console/keyboard/PcKeys.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using console::KeyText;
using testing_support::ConsoleFixture;
using testing_support::exitOf;
using testing_support::trimmedRow;

class ConsoleTest : public ::testing::Test, protected ConsoleFixture {};

// One printText of length characters, begun with the cursor at row and column on the 80-column
// screen. The remaining fields are what must come of it.
struct FittingCase {
    const char *name;
    int row, column, length;
    int firstRow, firstColumn; // where the text's first character lands
    int endRow, endColumn;     // the cursor afterwards
    // True where the text must push row 1 off the screen.
    bool scrolled;
};

class FittingRuleTest : public ::testing::TestWithParam<FittingCase>, protected ConsoleFixture {};

TEST_P(FittingRuleTest, PlacesTextAndCursor) {
    const FittingCase &c = GetParam();
    console.locate(1, 1);
    // A marker on row 1: a scroll carries it off, so an empty row 1 afterwards is the sign that
    // the screen moved.
    console.printText("top");
    console.locate(c.row, c.column);
    console.printText(std::string(static_cast<std::size_t>(c.length), 'x'));
    const console::Screen &screen = console.screen();
    EXPECT_EQ(screen.cell(c.firstRow, c.firstColumn).character, 'x');
    // A blank to the left shows that the text did not begin earlier on the row. Column 1 has no
    // such neighbour to look at.
    if (c.firstColumn > 1) {
        EXPECT_EQ(screen.cell(c.firstRow, c.firstColumn - 1).character, ' ');
    }
    EXPECT_EQ(screen.cursor().row, c.endRow);
    EXPECT_EQ(screen.cursor().column, c.endColumn);
    EXPECT_EQ(trimmedRow(screen, 1), c.scrolled ? "" : "top");
}

// From column 75 ten characters would need columns 75 to 84, so the whole text goes to row 11;
// from column 71 they end exactly at 80 and the cursor steps to the next row. A text that starts
// in column 1 gains nothing by moving, so 100 characters fill row 5 and put 20 on row 6, with the
// cursor at column 21. On row 24, 79 characters leave the cursor at column 80 without a scroll.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittingRuleTest,
    ::testing::Values(FittingCase{"TooLongAt75MovesToNextRow", 10, 75, 10, 11, 1, 11, 11, false},
                      FittingCase{"FitsAt71AndStepsAfter", 10, 71, 10, 10, 71, 11, 1, false},
                      FittingCase{"EightyOnRow25ScrollsAbove", 25, 1, 80, 25, 1, 24, 1, true},
                      FittingCase{"EightyOneOnRow25LandsOn24", 25, 1, 81, 24, 1, 24, 2, true},
                      FittingCase{"SeventyNineOnRow24DoesNotScroll", 24, 1, 79, 24, 1, 24, 80,
                                  false},
                      FittingCase{"LongTextFromColumnOneRunsOn", 5, 1, 100, 5, 1, 6, 21, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, EmptyTextDoesNothingEvenAtRowEnd) {
    // The last cell before a scroll, where even one stray step would move the cursor or the
    // screen.
    console.locate(24, 80);
    console.printText("");
    EXPECT_EQ(console.screen().cursor().row, 24);
    EXPECT_EQ(console.screen().cursor().column, 80);
}

TEST_F(ConsoleTest, OneCharacterAfter79OnRow24CompletesTheRowAndScrolls) {
    console.locate(24, 1);
    console.printText(std::string(79, 'a'));
    // The first 79 characters stop with the cursor at column 80 and nothing scrolled. This one
    // fills the row, so the finished line moves up to row 23 and the cursor starts row 24 again.
    console.printText("b");
    EXPECT_EQ(testing_support::rowText(console.screen(), 23), std::string(79, 'a') + "b");
    EXPECT_EQ(console.screen().cursor().row, 24);
    EXPECT_EQ(console.screen().cursor().column, 1);
}

TEST_F(ConsoleTest, PrintLineOfEightyFromColumnOneMakesTwoLineSteps) {
    console.locate(3, 1);
    // Eighty characters fill row 3 and by themselves take the cursor to row 4; the line end that
    // printLine adds makes it row 5.
    console.printLine(std::string(80, '-'));
    EXPECT_EQ(console.screen().cursor().row, 5);
}

TEST_F(ConsoleTest, SetColourMapsBlinkAndBackgroundIntensity) {
    struct Case {
        int foreground, background, border;
        console::Colours expected;
    };
    // Foregrounds from 16 up are the colour less 16 with blink on: 20 gives a blinking 4, 31 a
    // blinking 15. A background loses its intensity bit, so 15 becomes 7, 9 becomes 1 and 8
    // becomes 0. The border is kept as given.
    for (const Case &c : {Case{0, 15, 1, {0, 7, false, 1}}, Case{15, 4, 1, {15, 4, false, 1}},
                          Case{20, 9, 3, {4, 1, true, 3}}, Case{31, 8, 15, {15, 0, true, 15}}}) {
        console.setColour(c.foreground, c.background, c.border);
        EXPECT_EQ(console.screen().colours(), c.expected) << c.foreground << "," << c.background;
    }
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeAreAnIllegalFunctionCall) {
    // Each call breaks a single limit and keeps its other arguments in range: rows run from 1 to
    // 25, columns from 1 to 80, foregrounds from 0 to 31, backgrounds and borders from 0 to 15.
    // The call with 256 leaves row and column out, so only its third argument can be at fault.
    const std::vector<std::function<void(console::Console &)>> calls = {
        [](auto &c) { c.locate(26, 1); },       [](auto &c) { c.locate(0, 1); },
        [](auto &c) { c.locate(1, 81); },       [](auto &c) { c.locate(1, 0); },
        [](auto &c) { c.locate({}, {}, 256); }, [](auto &c) { c.setColour(32, 0, 0); },
        [](auto &c) { c.setColour(-1, 0, 0); }, [](auto &c) { c.setColour(0, 16, 0); },
        [](auto &c) { c.setColour(0, 0, 16); },
    };
    // Equal reports fold together in the set: the five locate calls must leave one text and the
    // four setColour calls another, differing in the address.
    std::set<std::string> reports;
    for (const auto &call : calls) {
        ConsoleFixture fresh;
        fresh.console.locate(10, 1);
        const auto exit = exitOf(fresh.console, [&] { call(fresh.console); });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
        // With the cursor in column 1 of row 10 the report stands on the very next row. Where text
        // has left the cursor in mid-row, as in a later test, it stands two rows down.
        const std::string report = trimmedRow(fresh.console.screen(), 11);
        EXPECT_TRUE(report.starts_with("Illegal function call at address ")) << report;
        reports.insert(report);
    }
    EXPECT_EQ(reports.size(), 2u) << "locate and setColour report different locations";
}

TEST_F(ConsoleTest, ReportFromBottomRowsEndsUpOnRow22) {
    // Both starting rows must end alike: the scrolling that makes room lifts the report to row 22
    // and leaves the cursor at the start of row 24.
    for (const int row : {24, 25}) {
        ConsoleFixture fresh;
        fresh.console.locate(row, 60);
        const auto exit = exitOf(fresh.console, [&] { fresh.console.locate(99, 1); });
        const std::string report = trimmedRow(fresh.console.screen(), 22);
        EXPECT_TRUE(report.starts_with("Illegal function call at address ")) << row;
        // An ASSERT, so that a shorter report stops the test before it is indexed past its end.
        // The words before the address take 33 characters and its first four digits indexes 33 to
        // 36, which puts the colon at 37.
        ASSERT_EQ(report.size(), std::string("Illegal function call at address 0000:0000").size());
        EXPECT_EQ(report[37], ':');
        EXPECT_EQ(fresh.console.screen().cursor().row, 24);
        EXPECT_EQ(fresh.console.screen().cursor().column, 1);
        EXPECT_TRUE(fresh.console.screen().cursor().visible);
    }
}

TEST_F(ConsoleTest, EndProgramClosesFilesRestoresModeAndShowsCursor) {
    int closes = 0;
    console.selectTextMode();
    // A colour other than white and a word on row 1 let the checks below tell a restored screen
    // from one left as it was.
    console.setColour(11, 0, 0);
    console.printText("gone");
    console.setFileCloser([&] { ++closes; });
    const auto exit = exitOf(console, [&] { console.endProgram(); });
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::handBack);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(trimmedRow(console.screen(), 1), "");
    EXPECT_EQ(console.screen().cell(1, 1).background, console::black);
    EXPECT_EQ(console.screen().cell(1, 1).foreground, console::white);
    EXPECT_TRUE(console.screen().cursor().visible);
    // Clearing the console's own screen is not enough: the end must also bring the result to the
    // terminal.
    EXPECT_EQ(testing_support::rowText(terminal.shown(), 1),
              testing_support::rowText(console.screen(), 1))
        << "final screen shown";
}

TEST_F(ConsoleTest, FailureWhileClosingIsNotRetried) {
    int closes = 0;
    // The closer fails as well, while the first error is already ending the program. Were it
    // called again for its own failure, it would fail again each time; the count of 1 shows that
    // the second error goes straight to the end.
    console.setFileCloser([&] {
        ++closes;
        console.reportError(console::ErrorCode::diskMediaError, {1, 2});
    });
    const auto exit = exitOf(console, [&] {
        console.reportError(console::ErrorCode::diskNotReady, {3, 4});
    });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(exit.status(), console::exitAfterError);
}

// The files are closed before the screen is left: a failure there is the end, and its report
// stays on the screen even where the end would have handed the screen back.
TEST_F(ConsoleTest, FailureWhileClosingAfterANormalEndKeepsItsReport) {
    console.selectTextMode();
    console.locate(5, 1);
    console.printText("designing");
    // Only queued here: pollKey below meets it and starts the end, and the closer fails during
    // that end.
    terminal.reportEnding(SIGHUP);
    console.setFileCloser([&] {
        EXPECT_FALSE(console.screen().cursor().visible) << "the screen is not left yet";
        // The pair is the location printed in the report, {1, 2} as 0001:0002.
        console.reportError(console::ErrorCode::diskMediaError, {1, 2});
    });
    const auto exit = exitOf(console, [&] { console.pollKey(); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
    EXPECT_EQ(trimmedRow(console.screen(), 5), "designing");
    EXPECT_EQ(trimmedRow(console.screen(), 7), "Disk Media Error at address 0001:0002");
    EXPECT_EQ(trimmedRow(terminal.shown(), 7), trimmedRow(console.screen(), 7));
    EXPECT_TRUE(terminal.shown().cursor().visible);
}

// Only an end ends the program: a program that returns is a fault, not a normal end.
TEST_F(ConsoleTest, RunUntilEndRefusesAProgramThatReturns) {
    int closes = 0;
    console.setFileCloser([&] { ++closes; });
    EXPECT_THROW((void)console.runUntilEnd([] {}), std::logic_error);
    // The throw comes without the closing of files that belongs to an end.
    EXPECT_EQ(closes, 0);
}

TEST_F(ConsoleTest, PollKeyNeverWaitsAndGivesWholeKeys) {
    // Empty text means that no key was ready, and the count of waits shows that the poll did not
    // sleep to find out.
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(terminal.waits(), 0);
    terminal.typeAhead(console::extendedKey(72));
    terminal.typeAhead("a");
    // An extended key is two characters, a zero and a scan code, yet one poll must give both
    // together; split, the 72 would pass for the letter H.
    EXPECT_EQ(console.pollKey(), console::extendedKey(72));
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, WaitKeyDropsTheScanCode) {
    terminal.type(console::extendedKey(72));
    terminal.type("q");
    // Only the leading zero is given. The scan code is dropped and not left for later, so the next
    // wait gives the q and not an H.
    EXPECT_EQ(console.waitKey(), std::string(1, '\0'));
    EXPECT_EQ(console.waitKey(), "q");
}

TEST_F(ConsoleTest, ScreenIsShownBeforeWaiting) {
    console.printText("hello");
    terminal.type("k");
    // A wait that did not bring the terminal up to date first would leave the user facing a screen
    // without the text just printed.
    console.waitKey();
    EXPECT_EQ(trimmedRow(terminal.shown(), 1), "hello");
}

TEST_F(ConsoleTest, TonesNeverOverlap) {
    const auto start = clock.now();
    console.beep();
    console.refusalTone();
    ASSERT_EQ(terminal.tones().size(), 1u) << "the later tones wait for the beep to end";
    letTonesPlay();
    const auto &tones = terminal.tones();
    EXPECT_EQ(tones[0].tone, console::beepTone);
    EXPECT_EQ(tones[0].at, start);
    EXPECT_EQ(tones[1].tone, (console::Tone{1000, console::clockTick}));
    // The beep takes the first four ticks, so the 1000 Hz tone starts at tick 4 and, being one
    // tick long, makes room for the 500 Hz tone at tick 5.
    EXPECT_EQ(tones[1].at, start + 4 * console::clockTick);
    EXPECT_EQ(tones[2].tone, (console::Tone{500, console::clockTick}));
    EXPECT_EQ(tones[2].at, start + 5 * console::clockTick);
}

// Each tone starts once the one before has ended.
void expectNoOverlap(const std::vector<testing_support::SoundedTone> &tones) {
    // Starts at the second tone, so an empty list or a single tone passes.
    for (std::size_t i = 1; i < tones.size(); ++i) {
        EXPECT_GE(tones[i].at, tones[i - 1].at + tones[i - 1].tone.length) << "tone " << i;
    }
}

// The list must not be empty, since back() has no meaning there; the caller asserts that first.
console::TimePoint endOfLast(const std::vector<testing_support::SoundedTone> &tones) {
    return tones.back().at + tones.back().tone.length;
}

// One run of equal requests made at a steady pace.
struct ToneBurst {
    const char *name;
    int requests;
    // Time from one request to the next; {} is zero, which asks for them all at the same instant.
    console::Duration apart;
    bool refusal; // the two refusal tones, else the beep
    // False where the requests come faster than they can play, so that some tones must be dropped.
    bool everyOneSounds;
};

class ToneBurstTest : public ::testing::TestWithParam<ToneBurst>, protected ConsoleFixture {};

// However many tones are asked for, and however fast, none overlaps and the last ends within
// a second of the last request; asked for faster than they play, they sound back to back.
TEST_P(ToneBurstTest, EndsSoonAfterTheLastRequest) {
    const ToneBurst &burst = GetParam();
    for (int i = 0; i < burst.requests; ++i) {
        if (i > 0) {
            const console::TimePoint next = clock.now() + burst.apart;
            terminal.stayQuietUntil(next);
            // The loop relies on idle to move the clock on, and calls it again if it returns
            // before the time is reached. With no time between requests it does not run at all.
            while (clock.now() < next) {
                console.idle();
            }
        }
        burst.refusal ? console.refusalTone() : console.beep();
    }
    const console::TimePoint lastRequest = clock.now();
    letTonesPlay();
    const auto &tones = terminal.tones();
    // A refusal counts for two tones: 50 refusals ask for 100, while 20 beeps ask for 20.
    const std::size_t asked = static_cast<std::size_t>(burst.requests) * (burst.refusal ? 2 : 1);
    ASSERT_FALSE(tones.empty());
    expectNoOverlap(tones);
    // Played in full, 300 beeps of about 0.22 s would go on for some 66 s after the last request,
    // so the limit can hold only if tones are dropped.
    EXPECT_LE(endOfLast(tones), lastRequest + std::chrono::seconds(1));
    if (burst.everyOneSounds) {
        EXPECT_EQ(tones.size(), asked);
    } else {
        EXPECT_LT(tones.size(), asked);
        // Stricter than expectNoOverlap, which allows gaps. It is asked only of bursts that outrun
        // the tones: beeps typed 250 ms apart rightly leave about 30 ms of silence between them.
        for (std::size_t i = 1; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].at, tones[i - 1].at + tones[i - 1].tone.length) << "gap at " << i;
        }
    }
    if (burst.refusal) {
        ASSERT_EQ(tones.size() % 2, 0u) << "a refusal sounds both its tones or none";
        // Tones must alternate from the first one on. A refusal that lost one half would shift the
        // pairing by i % 2 and show as a wrong tone.
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].tone, console::refusalTones[i % 2]) << i;
        }
    }
}

// A beep lasts 4 ticks and a refusal 2: about 0.22 s and 0.11 s.
INSTANTIATE_TEST_SUITE_P(Cases, ToneBurstTest,
                         ::testing::Values(ToneBurst{"PastedRefusals", 300, {}, true, false},
                                           ToneBurst{"PastedBeeps", 300, {}, false, false},
                                           ToneBurst{"HeldDownKeyBeeps", 100,
                                                     std::chrono::milliseconds(50), false, false},
                                           ToneBurst{"BeepsTypedByHand", 20,
                                                     std::chrono::milliseconds(250), false, true},
                                           ToneBurst{"RefusalsAsFastAsTheyPlay", 50,
                                                     2 * console::clockTick, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, ToneAskedForAfterABurstHasEndedSoundsAtOnce) {
    for (int i = 0; i < 100; ++i) {
        console.beep();
    }
    letTonesPlay();
    // The burst has played out and a further second has gone by, so nothing is left for the new
    // beep to wait behind.
    clock.advance(std::chrono::seconds(1));
    const console::TimePoint now = clock.now();
    console.beep();
    EXPECT_EQ(terminal.tones().back().at, now);
}

// Keys typed while the screen cannot be seen never act, then or later: all that one take of
// the terminal brought are refused with one beep.
TEST_F(ConsoleTest, KeysTakenWhileTheScreenCannotBeSeenAreRefusedWithOneBeep) {
    terminal.hideScreen();
    terminal.typeAhead("a");
    terminal.typeAhead(console::extendedKey(72));
    EXPECT_EQ(console.pollKey(), "");
    ASSERT_EQ(terminal.tones().size(), 1u);
    EXPECT_EQ(terminal.tones()[0].tone, console::beepTone);
    // The screen returns before the b arrives, so this key is given and adds no beep to the one
    // already sounded.
    terminal.showScreenLater();
    terminal.type("b");
    EXPECT_EQ(console.waitKeyText(), "b");
    EXPECT_EQ(terminal.tones().size(), 1u);
    ASSERT_GE(terminal.waits(), 1);
    EXPECT_EQ(terminal.deadlinesOfWaits().back(), std::nullopt)
        << "the wait sleeps until the terminal has news, without a timeout that would spin";
}

TEST_F(ConsoleTest, BreakBehindKeysTakenWhileTheScreenCannotBeSeenEndsTheProgram) {
    terminal.hideScreen();
    // The q in front is refused, but refusing it must not swallow the break behind it: the same
    // poll still ends the program.
    terminal.typeAhead("q");
    terminal.typeAheadBreak();
    const auto exit = exitOf(console, [&] { console.pollKey(); });
    EXPECT_EQ(exit.status(), console::exitAfterBreak);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
}

TEST_F(ConsoleTest, KeysLetActUnseenAreGivenWhileTheScreenCannotBeSeen) {
    // Lifts the refusal tested above: with the screen hidden just the same, the key is given and
    // no beep sounds.
    console.letKeysActUnseen();
    terminal.hideScreen();
    terminal.typeAhead("a");
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(ConsoleTest, ScreenHiddenWithAToneQueuedWaitsOnlyForTheTone) {
    // The first beep sounds at once and the second is queued behind it. The wait below therefore
    // needs a deadline, the moment the first beep ends and the second is due, where a hidden
    // screen with no tone queued sets none.
    console.beep();
    console.beep();
    terminal.hideScreen();
    terminal.showScreenLater();
    terminal.type("a");
    EXPECT_EQ(console.waitKeyText(), "a");
    ASSERT_GE(terminal.waits(), 1);
    EXPECT_EQ(terminal.deadlinesOfWaits()[0], terminal.tones()[0].at + console::beepTone.length);
}

TEST_F(ConsoleTest, BeepLastsFourTicksOf800Hz) {
    EXPECT_EQ(console::beepTone.frequencyHz, 800);
    // A tick is 1/18.2 s, so four make about 0.2198 s; the tolerance leaves room for rounding.
    EXPECT_NEAR(std::chrono::duration<double>(console::beepTone.length).count(), 4 / 18.2, 1e-4);
}

TEST_F(ConsoleTest, BellCharacterSoundsTheBeepAndWritesNothing) {
    // The escape is \a alone and the b after it is text. The bell takes no column, so a and b end
    // up side by side.
    console.printText("a\ab");
    EXPECT_EQ(trimmedRow(console.screen(), 1), "ab");
    ASSERT_EQ(terminal.tones().size(), 1u);
    EXPECT_EQ(terminal.tones()[0].tone, console::beepTone);
}

TEST_F(ConsoleTest, BreakPendingWhenAToneStartsEndsTheProgram) {
    int closes = 0;
    console.setFileCloser([&] { ++closes; });
    console.locate(5, 1);
    console.printText("keep me");
    // No key is read in this test: starting the tone must itself look for the break, and the
    // program ends before the beep is heard.
    terminal.typeAheadBreak();
    const auto exit = exitOf(console, [&] { console.beep(); });
    EXPECT_EQ(exit.status(), console::exitAfterBreak);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
    EXPECT_EQ(trimmedRow(console.screen(), 5), "keep me");
    EXPECT_EQ(trimmedRow(console.screen(), 6), "*Break*");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(ConsoleTest, FetchedBreakEndsTheProgram) {
    console.locate(5, 1);
    console.printText("keep me");
    terminal.typeAhead("a");
    terminal.typeAheadBreak();
    // The break stands behind the a, so this poll gives the key and the program goes on; only the
    // next call, which fetches the break, ends it.
    EXPECT_EQ(console.pollKey(), "a");
    const auto exit = exitOf(console, [&] { console.waitKey(); });
    EXPECT_EQ(exit.status(), console::exitAfterBreak);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
    EXPECT_EQ(trimmedRow(console.screen(), 5), "keep me");
    EXPECT_EQ(trimmedRow(console.screen(), 6), "*Break*");
}

TEST_F(ConsoleTest, WaitKeyOrBreakTakesTheBreakKeyAsOneKey) {
    console.locate(5, 1);
    console.printText("done");
    terminal.typeAheadBreak();
    terminal.typeAhead("a");
    // Here the break ends nothing and counts as one key press: the a behind it stays for the poll,
    // and no *Break* is printed on row 6.
    console.waitKeyOrBreak();
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(trimmedRow(console.screen(), 6), "");
    // This time the break comes from the script during the wait instead of lying ready before it.
    // It too must be used up, leaving nothing for the last poll.
    terminal.typeBreak();
    console.waitKeyOrBreak();
    EXPECT_TRUE(terminal.scriptDone());
    EXPECT_EQ(console.pollKey(), "");
}

// Where any key does, what the PC has no key for is no key press: one beep each, then the
// key that follows counts.
TEST(ConsoleWaitTest, WaitsForAnyKeyPassOverWhatThePcHasNoKeyFor) {
    using Wait = std::function<console::KeyText(console::Console &)>;
    const std::vector<std::pair<const char *, Wait>> waits = {
        {"waitPcKeyText", [](console::Console &console) { return console.waitPcKeyText(); }},
        {"waitKey", [](console::Console &console) { return console.waitKey(); }},
        {"waitKeyOrBreak",
         [](console::Console &console) {
             // The lambda gives the "a" itself, so for this wait the proof is the poll afterwards,
             // which finds the typed a gone.
             console.waitKeyOrBreak();
             return console::KeyText("a");
         }},
    };
    for (const auto &[name, wait] : waits) {
        SCOPED_TRACE(name);
        testing_support::ConsoleFixture f;
        f.terminal.typeAhead(console::keyWithoutPcCode());
        f.terminal.typeAhead(console::keyWithoutPcCode());
        f.terminal.typeAhead("a");
        EXPECT_EQ(wait(f.console), "a");
        EXPECT_EQ(f.console.pollKey(), "");
        // The second beep is queued behind the first and is recorded only once time has passed.
        f.letTonesPlay();
        EXPECT_EQ(f.terminal.tones().size(), 2u);
    }
}

// Code 3 typed as a character (the code page's heart glyph) is no break.
TEST_F(ConsoleTest, CodeThreeTypedAsACharacterIsAnOrdinaryKey) {
    terminal.typeAhead("\x03");
    EXPECT_EQ(console.pollKey(), "\x03");
    // A break still pending would end the program as the tone starts, so a beep that sounds shows
    // that none was left behind.
    console.beep();
    EXPECT_EQ(terminal.tones().size(), 1u);
}

// A signal or a lost terminal ends the program the way every other end does: by the console,
// with open files closed first, whatever the program was doing with the keyboard.
TEST_F(ConsoleTest, EndingReportedByTheTerminalClosesFilesAndEndsWith128PlusTheSignal) {
    const std::vector<std::pair<const char *, std::function<void(console::Console &)>>> uses = {
        {"poll", [](console::Console &c) { c.pollKey(); }},
        {"wait", [](console::Console &c) { c.waitKeyText(); }},
        {"tone", [](console::Console &c) { c.beep(); }},
    };
    for (const auto &[name, use] : uses) {
        SCOPED_TRACE(name);
        ConsoleFixture fresh;
        int closes = 0;
        fresh.console.setFileCloser([&] { ++closes; });
        // An ordinary key lies in front of the ending, and the ending still comes first: a poll
        // gives the key before a break that follows it, but here even the poll ends the program.
        fresh.terminal.typeAhead("a");
        fresh.terminal.reportEnding(SIGTERM);
        const auto exit = exitOf(fresh.console, [&] { use(fresh.console); });
        // SIGTERM is 15 on Linux, which makes the status 143.
        EXPECT_EQ(exit.status(), console::exitAfterSignalBase + SIGTERM);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::handBack);
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(fresh.terminal.tones().empty());
        EXPECT_TRUE(fresh.terminal.shown().cursor().visible);
    }
}

} // namespace
