/*
 * Loads real terminal descriptions from the terminal database and checks the capabilities read
 * from them, then the colour support that follows. A TermSetting names the type in TERM before
 * each load and must outlive it. The tests therefore depend on the database of the machine they
 * run on having these entries.
 */
#include "console/terminal/LookWriter.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// TERM set for the test's span, and back as it was after.
class TermSetting {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer be valid once the variable changes.
    explicit TermSetting(const char *type) {
        if (const char *before = std::getenv("TERM")) {
            before_ = before;
        }
        setenv("TERM", type, 1);
    }
    ~TermSetting() {
        if (before_) {
            setenv("TERM", before_->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty TERM would be a
            // different state.
            unsetenv("TERM");
        }
    }
    // A copy would set TERM back a second time, perhaps in the middle of another test.
    TermSetting(const TermSetting &) = delete;
    TermSetting &operator=(const TermSetting &) = delete;

private:
    std::optional<std::string> before_;
};

struct DatabaseCase {
    const char *type;
    bool rgbColours;
    bool trueColour;
    bool pcPaletteByDefault;
};

class DescriptionColoursTest : public ::testing::TestWithParam<DatabaseCase> {};

// What the database says of 24-bit colour reaches the description, and from it the default.
TEST_P(DescriptionColoursTest, TwentyFourBitColourAsTheDatabaseSays) {
    // The object needs a name: an unnamed temporary would put TERM back before the description is
    // loaded.
    const TermSetting term(GetParam().type);
    const std::optional<console::TerminalDescription> description =
        console::loadTerminalDescription(-1);
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(description.has_value()) << GetParam().type;
    EXPECT_EQ(description->type, GetParam().type);
    EXPECT_EQ(description->rgbColours, GetParam().rgbColours);
    EXPECT_EQ(description->trueColour, GetParam().trueColour);
    EXPECT_EQ(console::colourSupportOf(*description).pcPalette, GetParam().pcPaletteByDefault);
}

// Either flag is enough for the PC palette by default: the direct types have rgbColours,
// xterm-kitty has trueColour. With neither, the palette stays the terminal's own.
INSTANTIATE_TEST_SUITE_P(Types, DescriptionColoursTest,
                         ::testing::Values(DatabaseCase{"xterm-direct", true, false, true},
                                           DatabaseCase{"xterm-direct2", true, false, true},
                                           DatabaseCase{"vte-direct", true, false, true},
                                           DatabaseCase{"tmux-direct", true, false, true},
                                           DatabaseCase{"xterm-kitty", false, true, true},
                                           DatabaseCase{"xterm-256color", false, false, false},
                                           DatabaseCase{"linux", false, false, false}));

// Each block ends the life of its TermSetting, so TERM is back as it was before the next type is
// set.
TEST(DescriptionColoursTest, KeypadEnterAndReverseVideoAreRead) {
    {
        const TermSetting term("alacritty");
        const auto description = console::loadTerminalDescription(-1);
        ASSERT_TRUE(description.has_value());
        EXPECT_EQ(description->keypadEnter, "\x1bOM");
    }
    {
        const TermSetting term("vt100");
        const auto description = console::loadTerminalDescription(-1);
        ASSERT_TRUE(description.has_value());
        EXPECT_EQ(description->reverse, "\x1b[7m");
        EXPECT_TRUE(console::colourSupportOf(*description).reverse);
    }
}

} // namespace
