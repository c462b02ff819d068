/*
 * Checks what loading a terminal description yields for the type named in TERM, and which colour
 * support is derived from it. The environment is the input: a guard object sets a variable, the
 * load follows while the guard lives, and the guard's destructor puts the old value back. Most
 * cases rely on entries in the installed terminal database, while the RGB cases compile an entry
 * of their own with tic and point TERMINFO at it. The environment belongs to the whole process, so
 * these tests must not run on parallel threads.
 */
#include "TemporaryDirectory.hpp"
#include "console/terminal/LookWriter.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// TERM set for the test's span, and back as it was after.
class TermSetting {
public:
    explicit TermSetting(const char *type, const char *name = "TERM") : name_(name) {
        if (const char *before = std::getenv(name)) {
            // The value is copied because the pointer from getenv may no longer be valid once
            // setenv changes the variable.
            before_ = before;
        }
        setenv(name, type, 1);
    }
    ~TermSetting() {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            // A variable that was not set before is removed, since one set to an empty string is
            // not the same as none.
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps in the middle of another setting's
    // span.
    TermSetting(const TermSetting &) = delete;
    TermSetting &operator=(const TermSetting &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char *name_;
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
    const TermSetting term(GetParam().type);
    const std::optional<console::TerminalDescription> description =
        console::loadTerminalDescription(-1);
    // An empty result ends the test here, before the optional is dereferenced below.
    ASSERT_TRUE(description.has_value()) << GetParam().type;
    EXPECT_EQ(description->type, GetParam().type);
    EXPECT_EQ(description->rgbColours, GetParam().rgbColours);
    EXPECT_EQ(description->trueColour, GetParam().trueColour);
    EXPECT_EQ(console::colourSupportOf(*description).pcPalette, GetParam().pcPaletteByDefault);
}

// The PC palette is expected exactly where one of the two colour flags is set: rgbColours for the
// direct types, trueColour for xterm-kitty. With neither, as for xterm-256color, it is off.
INSTANTIATE_TEST_SUITE_P(Types, DescriptionColoursTest,
                         ::testing::Values(DatabaseCase{"xterm-direct", true, false, true},
                                           DatabaseCase{"xterm-direct2", true, false, true},
                                           DatabaseCase{"vte-direct", true, false, true},
                                           DatabaseCase{"tmux-direct", true, false, true},
                                           DatabaseCase{"xterm-kitty", false, true, true},
                                           DatabaseCase{"xterm-256color", false, false, false},
                                           DatabaseCase{"linux", false, false, false}));

// Each block ends its TermSetting before the next begins, so the second type is set on a restored
// environment.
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

namespace {

// The type serves both as the terminal's name in the database and as the test's name, so it keeps
// to letters and digits.
struct RgbForm {
    const char *type;
    const char *capability;
};

void PrintTo(const RgbForm &form, std::ostream *out) {
    *out << form.capability;
}

class RgbCapabilityTest : public ::testing::TestWithParam<RgbForm> {};

// RGB says that colour numbers from 8 up are 24-bit values, whichever form it takes in the
// description (a flag, a number of bits, or a string of the bits per colour) and whatever the
// type is called: such a terminal gets the PC colours by default.
TEST_P(RgbCapabilityTest, AnyFormUnderAnyNameGivesThePcColours) {
    // Declared before the settings below, the directory is destroyed after them, so TERMINFO never
    // names a directory already gone.
    const testing_support::TemporaryDirectory database("terminfo");
    const std::string source = (database.path() / "rgb.src").string();
    // The stream is a temporary, closed at the end of this statement, so the whole source is on
    // disk before tic reads it. The doubled backslashes leave \E in the text for tic to turn into
    // an escape.
    std::ofstream(source) << GetParam().type << "|a terminal whose colours are 24-bit values,\n"
                          << "\tcolors#16777216, pairs#32767, cup=\\E[%i%p1%d;%p2%dH,\n"
                          << "\tsetaf=\\E[38;2;%p1%dm, setab=\\E[48;2;%p1%dm, "
                          << GetParam().capability << ",\n";
    const pid_t tic = fork();
    if (tic == 0) {
        // Without -x tic would drop RGB, which is not among the standard capabilities; -o writes
        // the compiled entry to the temporary directory.
        execlp("tic", "tic", "-x", "-o", database.path().c_str(), source.c_str(),
               static_cast<char *>(nullptr));
        // Reached only if tic can't be started. _exit keeps the child from running the test
        // program's exit handlers, and 127 fails the status check in the parent.
        _exit(127);
    }
    int status = -1;
    // The entry must be fully written before it is loaded, so the parent waits for tic first.
    ASSERT_EQ(waitpid(tic, &status, 0), tic);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "tic failed on " << source;

    const TermSetting terminfo(database.path().c_str(), "TERMINFO");
    const TermSetting term(GetParam().type);
    const std::optional<console::TerminalDescription> description =
        console::loadTerminalDescription(-1);
    ASSERT_TRUE(description.has_value()) << GetParam().type;
    EXPECT_TRUE(description->rgbColours) << GetParam().capability;
    EXPECT_TRUE(console::colourSupportOf(*description).pcPalette) << GetParam().capability;
}

// The three types hold nothing like "direct" in their names, so only the capability can lead to
// the expected result.
INSTANTIATE_TEST_SUITE_P(Forms, RgbCapabilityTest,
                         ::testing::Values(RgbForm{"rgbflag", "RGB"}, RgbForm{"rgbbits", "RGB#8"},
                                           RgbForm{"rgbstring", "RGB=8/8/8"}),
                         [](const auto &info) { return std::string(info.param.type); });

} // namespace
