/*
 * Checks which key decoder settings follow from a terminal description and a character set, above
 * all whether a line feed is to be read as Enter.
 */
#include "Descriptions.hpp"
#include "console/terminal/TerminalInput.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EnterCase {
    const char *type;
    const char *keypadEnter;
    bool lineFeedIsEnter;
};

class DecoderSettingsTest : public ::testing::TestWithParam<EnterCase> {};

// A line feed is Enter where the terminal is alacritty, or where its keypad Enter is one.
TEST_P(DecoderSettingsTest, LineFeedIsEnterWhereTheTerminalSendsItForEnter) {
    // Only the type and the keypad Enter vary, so a changed result can come from nothing else in
    // the description.
    console::TerminalDescription description = terminal_test::eightColourTerminal();
    description.type = GetParam().type;
    description.keypadEnter = GetParam().keypadEnter;
    // The answer for the line feed must not depend on the character set, which is passed through
    // unchanged.
    for (const console::CharacterSet set :
         {console::CharacterSet::utf8, console::CharacterSet::iso8859_1,
          console::CharacterSet::iso8859_15}) {
        const console::KeyDecoderSettings settings = console::decoderSettingsOf(description, set);
        EXPECT_EQ(settings.lineFeedIsEnter, GetParam().lineFeedIsEnter);
        EXPECT_EQ(settings.characterSet, set);
    }
}

// Alacritty counts by its type although its keypad Enter is an escape sequence; vt100 counts by
// its "\n" alone. An empty keypad Enter or "\r" does not count.
INSTANTIATE_TEST_SUITE_P(Types, DecoderSettingsTest,
                         ::testing::Values(EnterCase{"alacritty", "\x1bOM", true},
                                           EnterCase{"alacritty-direct", "\x1bOM", true},
                                           EnterCase{"vt100", "\n", true},
                                           EnterCase{"xterm-256color", "\x1bOM", false},
                                           EnterCase{"tmux-256color", "", false},
                                           EnterCase{"linux", "\r", false}));

} // namespace
