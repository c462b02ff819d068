/*
 * Checks which TERM values takesWindowSizeRequest accepts, and the exact escape sequence
 * windowSizeRequest builds from rows and columns.
 */
#include "console/terminal/WindowSizeRequest.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct TypeCase {
    const char *type;
    bool takesIt;
};

class WindowSizeRequestTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(WindowSizeRequestTypeTest, OnlyTheXtermAndRxvtFamiliesAreAsked) {
    EXPECT_EQ(console::takesWindowSizeRequest(GetParam().type), GetParam().takesIt);
}

// A family matches by its bare name or with a hyphen after it, so xterm-direct is accepted but
// xtermish is not.
INSTANTIATE_TEST_SUITE_P(
    Types, WindowSizeRequestTypeTest,
    ::testing::Values(TypeCase{"xterm", true}, TypeCase{"xterm-256color", true},
                      TypeCase{"xterm-direct", true}, TypeCase{"rxvt-unicode-256color", true},
                      TypeCase{"rxvt", true}, TypeCase{"xtermish", false},
                      TypeCase{"screen-256color", false}, TypeCase{"tmux-256color", false},
                      TypeCase{"linux", false}, TypeCase{"vt100", false}, TypeCase{"", false}),
    [](const auto &info) {
        // GoogleTest wants non-empty, unique names of letters, digits and underscores:
        // xterm-256color becomes xterm_256color, and the empty type is called empty.
        std::string name;
        for (const char c : std::string(info.param.type)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name.empty() ? std::string("empty") : name;
    });

// Unequal numbers make a swap of rows and columns show: 25 and 80 must give 8;25;80.
TEST(WindowSizeRequestTest, IsTheWindowOperationEightWithRowsThenColumns) {
    EXPECT_EQ(console::windowSizeRequest(25, 80), "\x1b[8;25;80t");
    EXPECT_EQ(console::windowSizeRequest(24, 132), "\x1b[8;24;132t");
}

} // namespace
