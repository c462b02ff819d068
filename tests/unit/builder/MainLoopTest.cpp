/*
 * Gives keys to the designer singly or through its main loop and checks what follows: a beep, a
 * stored part, the text entry or the save. The key table is tried with each of the 256 character
 * codes on a fresh fixture, so no key sees the effects of another. Further tests cover extended
 * keys, the order of parts, keys typed ahead and a full list. Entries that ask for keys of their
 * own need them queued before the press.
 */
#include "DesignerFixture.hpp"
#include "ScreenText.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::DesignerFixture;
using testing_support::exitOf;

// The outcomes the key table tells apart. Only addEntry comes with an entry number.
enum class Effect { beep, addEntry, textEntry, save };

// What each first character does at the menu, range by range.
Effect effectOf(int c, int &entry) {
    auto in = [c](int low, int high) { return c >= low && c <= high; };
    // The four ranges are A to V, a to v and the same letters plus 128. Each starts one above a
    // multiple of 32, so the remainder is the entry number: 65, 97, 193 and 225 all give 1, and 86
    // gives 22.
    if (in(65, 86) || in(97, 118) || in(193, 214) || in(225, 246)) {
        entry = c % 32;
        return Effect::addEntry;
    }
    if (c == 87 || c == 119 || c == 215 || c == 247) {
        return Effect::textEntry;
    }
    if (c == 88 || c == 120 || c == 216 || c == 248) {
        return Effect::save;
    }
    return Effect::beep;
}

TEST(MainLoopKeyTable, EveryFirstCharacterDoesWhatItsRowSays) {
    for (int c = 0; c <= 255; ++c) {
        // Stays 0 for a key that is no letter from A to V, so the comparison with colourEntry
        // below concerns only those letters.
        int entry = 0;
        const Effect effect = effectOf(c, entry);
        DesignerFixture f;
        const console::Screen before = f.screen();
        // With no parts chosen X ends the program at once. The exit has to be caught here, and no
        // menu remains to be checked.
        if (effect == Effect::save) {
            const auto exit = exitOf(f.console, [&] { f.pressCode(c); });
            EXPECT_EQ(exit.status(), console::exitNormal) << c;
            continue;
        }
        // The chooser takes a foreground, a background and an acknowledgement; without them it
        // would wait for keys that are not in the script.
        if (entry == builder::colourEntry) {
            f.terminal.type({"a", "k", "."});
        }
        if (effect == Effect::textEntry) {
            f.terminal.type("\r");
        }
        f.pressCode(c);
        if (effect == Effect::textEntry) {
            // An empty line still counts as a text: its echo is two quotes and the plus sign, and
            // it takes up a part.
            EXPECT_EQ(testing_support::textAt(f.screen(), 15, 1, 4), "\"\"+ ") << c;
            EXPECT_EQ(f.state().prompt.nextPart, 2) << c;
        } else if (effect == Effect::addEntry) {
            const std::string &description = f.state().catalogue.descriptions[entry];
            EXPECT_EQ(testing_support::textAt(f.screen(), 15, 1,
                                              static_cast<int>(description.size()) + 1),
                      description + "+")
                << c;
            EXPECT_TRUE(f.terminal.tones().empty()) << c;
            EXPECT_EQ(f.state().prompt.nextPart, 2) << c;
        } else {
            EXPECT_TRUE(testing_support::sameCells(f.screen(), before)) << c;
            EXPECT_EQ(f.state().prompt.nextPart, 1) << c;
            ASSERT_EQ(f.terminal.tones().size(), 1u) << c;
            EXPECT_EQ(f.terminal.tones()[0].tone, console::beepTone) << c;
        }
    }
}

TEST(MainLoopKeyTable, ExtendedKeysBeepWhateverTheirScanCode) {
    // As characters, 65, 72, 75, 77 and 80 would be A, H, K, M and P. They must beep here, which
    // shows that the scan code is not looked up as a letter.
    for (const int scan : {59, 72, 75, 77, 80, 16, 30, 65, 0}) {
        DesignerFixture f;
        f.designer.handleKey(console::extendedKey(static_cast<unsigned char>(scan)));
        EXPECT_EQ(f.terminal.tones().size(), 1u) << scan;
        EXPECT_EQ(f.state().prompt.nextPart, 1) << scan;
    }
}

TEST(MainLoopTest, LettersStoreTheirPartsInOrder) {
    DesignerFixture f;
    // T appears in both cases and is stored both times: case makes no difference and repeated
    // parts are kept.
    f.press("tOTL");
    f.pressCode(193);
    const auto &parts = f.state().prompt;
    ASSERT_EQ(parts.nextPart, 6);
    EXPECT_EQ(parts.parts[1], "$p");
    EXPECT_EQ(parts.parts[2], "$g");
    EXPECT_EQ(parts.parts[3], "$p");
    EXPECT_EQ(parts.parts[4], "$$");
    EXPECT_EQ(parts.parts[5], "$e[s");
}

TEST(MainLoopTest, LowerCaseLIsTheLessThanCode) {
    DesignerFixture f;
    // The menu letter is P; the l of the name is the one in the stored part.
    f.press("p");
    EXPECT_EQ(f.state().prompt.parts[1], "$l");
}

TEST(MainLoopTest, XWithNothingChosenEndsAtOnceLeavingTheScreenToTheShell) {
    DesignerFixture f;
    const auto exit = exitOf(f.console, [&] { f.press("x"); });
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_EQ(exit.finalScreen(), console::FinalScreen::handBack);
}

TEST(MainLoopTest, LoopTakesTypedAheadKeysInOrderAndIdlesBetween) {
    DesignerFixture f;
    for (const char key : std::string("ab1c")) {
        f.terminal.typeAhead(std::string(1, key));
    }
    // d adds the fourth part, x starts the save, Return picks AUTOEXEC.BAT and q leaves the
    // closing screen.
    f.terminal.typeText("dx\rq");
    const auto exit = exitOf(f.console, [&] {
        try {
            f.designer.mainLoop();
        } catch (const testing_support::ScriptExhausted &) {
        }
    });
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_EQ(f.state().prompt.nextPart, 5);
    EXPECT_EQ(f.state().prompt.parts[4], "$e[2J");
    EXPECT_EQ(f.terminal.tones().size(), 1u) << "the digit beeped";
}

TEST(MainLoopTest, FullListRefusesEveryKeyThatAddsAPart) {
    DesignerFixture f;
    for (int i = 0; i < builder::partCapacity; ++i) {
        f.press("j");
    }
    ASSERT_EQ(f.state().prompt.nextPart, 101);
    const console::Screen before = f.screen();
    const auto echoBefore = f.state().strip;
    // Typed by hand: each key after the beep of the one before has ended.
    for (const char key : std::string("aVwW\xc1")) {
        f.press(std::string(1, key));
        f.clock.advance(console::beepTone.length);
    }
    f.letTonesPlay();
    EXPECT_EQ(f.state().prompt.nextPart, 101);
    EXPECT_TRUE(testing_support::sameCells(f.screen(), before));
    EXPECT_EQ(f.state().strip.echoRow, echoBefore.echoRow);
    EXPECT_EQ(f.state().strip.echoColumn, echoBefore.echoColumn);
    EXPECT_EQ(f.terminal.tones().size(), 5u);
    f.terminal.typeText("\rq");
    EXPECT_EQ(exitOf(f.console, [&] { f.press("X"); }).status(), console::exitNormal)
        << "X still saves";
    // The blank line takes 5 bytes, "PROMPT " 7, the hundred parts 200 and the end mark 1. These
    // 213 bytes need two records of 128.
    EXPECT_EQ(f.fileSystem.bytes("/AUTOEXEC.BAT").size(), 256u);
}

} // namespace
