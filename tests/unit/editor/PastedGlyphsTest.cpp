// Text pasted into the line editor, from the terminal's bytes through the key decoder: the
// code page's glyphs of control codes are stored as their characters, never taken as the
// editing keys of their codes; only those that would break the saved line (line feed,
// carriage return, end of file) are refused.
#include "console/editor/LineEditor.hpp"
#include "console/keyboard/KeyDecoder.hpp"

#include "FakeClock.hpp"
#include "ScreenText.hpp"
#include "ScriptedTerminal.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;

struct PasteCase {
    const char *name;
    std::string bytes; // Enter follows
    std::string line;
    int refused;
};

void PrintTo(const PasteCase &pasteCase, std::ostream *out) {
    *out << pasteCase.name;
}

class PastedGlyphsTest : public ::testing::TestWithParam<PasteCase> {
protected:
    // The bytes as one read, each key typed as the decoder gives it.
    void paste(const std::string &bytes) {
        console::KeyDecoder decoder(25ms);
        const console::TimePoint start{std::chrono::seconds(100)};
        std::vector<console::DecodedKey> keys = decoder.decode(bytes + "\r", start);
        for (const console::DecodedKey &key : decoder.expire(start + 25ms)) {
            keys.push_back(key);
        }
        for (const console::DecodedKey &key : keys) {
            ASSERT_FALSE(key.isBreak);
            terminal.type(key.text);
        }
    }

    testing_support::FakeClock clock;
    testing_support::ScriptedTerminal terminal{clock};
    console::Console console{terminal, clock};
};

TEST_P(PastedGlyphsTest, AreTypedButThoseThatBreakTheLine) {
    const PasteCase &pasteCase = GetParam();
    paste(pasteCase.bytes);
    const std::string line = console::readLine(console, "Enter text: ", {.endLineAfter = true});
    EXPECT_EQ(line, pasteCase.line);
    EXPECT_EQ(line.find('\x1A'), std::string::npos);
    EXPECT_EQ(testing_support::trimmedRow(console.screen(), 1), "Enter text: " + pasteCase.line);
    EXPECT_TRUE(terminal.scriptDone());
    // The two refusal tones for each refused key.
    for (;;) {
        try {
            console.idle();
        } catch (const testing_support::ScriptExhausted &) {
            break;
        }
    }
    EXPECT_EQ(terminal.tones().size(), static_cast<std::size_t>(2 * pasteCase.refused));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PastedGlyphsTest,
    ::testing::Values(
        PasteCase{"NoteIsNoEnterAndNoCarriageReturn", "go\xE2\x99\xAAon", "goon", 1},
        PasteCase{"InverseCircleIsNoLineFeed", "go\xE2\x97\x99on", "goon", 1},
        PasteCase{"ArrowRightStoresNoEndOfFile", "go\xE2\x86\x92on\xE2\x86\x92", "goon", 2},
        PasteCase{"CtrlZStoresNoEndOfFile", "go\x1Aon", "goon", 1},
        PasteCase{"SectionAndPilcrowSigns", "\xC2\xA7 1 \xC2\xB6", "\x15 1 \x14", 0},
        PasteCase{"SmileyIsNoCtrlPgDnButTheSameCharacter", "\xE2\x98\xBA!", "\x01!", 0},
        PasteCase{"HeartIsNoBreak", "I \xE2\x99\xA5 DOS", "I \x03 DOS", 0},
        PasteCase{"ArrowLeftIsNoEsc", "go\xE2\x86\x90on", "go\x1Bon", 0},
        PasteCase{"InverseBulletIsNoBackspace", "gon\xE2\x97\x98", "gon\x08", 0},
        PasteCase{"HouseIsNoDel", "go\xE2\x8C\x82n", "go\x7Fn", 0},
        PasteCase{"TriangleUpIsNoCursorMove", "go\xE2\x96\xB2n", "go\x1En", 0},
        PasteCase{"OtherGlyphsAreTyped", "\xE2\x94\x8C\xC3\xA9\xE2\x96\x88", "\xDA\x82\xDB", 0}),
    [](const ::testing::TestParamInfo<PasteCase> &info) { return info.param.name; });

} // namespace
