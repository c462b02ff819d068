/*
 * Runs withoutPaddingDelays over terminfo strings and compares the result with the bytes expected
 * to be sent.
 */
#include "console/terminal/TerminalDescription.hpp"

#include <gtest/gtest.h>

namespace {

struct PaddingCase {
    const char *sequence;
    const char *sent;
};

class PaddingDelaysTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingDelaysTest, OnlyTheDelaysAreLeftOut) {
    EXPECT_EQ(console::withoutPaddingDelays(GetParam().sequence), GetParam().sent);
}

// Delays go wherever they stand, with a fraction or with the * and / flags: a$<1.5>b$<3>c gives
// abc. A non-numeric $<b> and an unclosed $<5 are ordinary text and stay.
INSTANTIATE_TEST_SUITE_P(Sequences, PaddingDelaysTest,
                         ::testing::Values(PaddingCase{"\x1b[H\x1b[2J$<50>", "\x1b[H\x1b[2J"},
                                           PaddingCase{"$<2*/>\x1b[K", "\x1b[K"},
                                           PaddingCase{"a$<1.5>b$<3>c", "abc"},
                                           PaddingCase{"a$<b>c", "a$<b>c"},
                                           PaddingCase{"\x1b[m$<5", "\x1b[m$<5"},
                                           PaddingCase{"", ""}));

} // namespace
