/*
 * Checks that withParameters fills two numbers into a terminfo sequence, and that the Windows
 * console's built-in description holds usable sequences. The table runs from plain cursor
 * addresses to nested conditions, variables and arithmetic, and ends with malformed sequences, for
 * which an empty result is wanted.
 */
#include "console/terminal/SequenceParameters.hpp"
#include "console/windows/ConsoleDescription.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::withParameters;

struct FillCase {
    const char *sequence;
    // Both are passed in every case; a sequence that uses only %p1 has 0 as its second.
    int first, second;
    const char *filled;
};

// The database's language as the built-in description and the descriptions of common
// terminals write it, with what the database's own interpreter gives for them.
const FillCase fillCases[] = {
    {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
    {"\x1b[%i%p1%d;%p2%dH", 23, 79, "\x1b[24;80H"},
    {"\x1b[%p1%d q", 3, 0, "\x1b[3 q"},
    {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, 0, "\x1b[31m"},
    {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
    {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0, "\x1b[38;5;200m"},
    {"\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", 9, 0, "\x1b[101m"},
    // Nested conditions, variables, character constants and %c.
    {"%?%p1%{2}%>%t%?%p1%{5}%<%tmid%eHIGH%;%elow%;", 3, 0, "mid"},
    {"%?%p1%{2}%>%t%?%p1%{5}%<%tmid%eHIGH%;%elow%;", 7, 0, "HIGH"},
    {"%?%p1%{2}%>%t%?%p1%{5}%<%tmid%eHIGH%;%elow%;", 1, 0, "low"},
    {"%p1%Pa%ga%ga%+%d", 21, 0, "42"},
    {"%'A'%p1%+%c", 2, 0, "C"},
    {"%p1%p2%*%{7}%m%d", 5, 4, "6"},
    {"100%%", 0, 0, "100%"},
    // A sequence the language cannot fill in gives nothing.
    {"\x1b[%p1%q", 1, 0, ""},
    {"\x1b[%{12", 1, 0, ""},
};

class SequenceParametersTest : public testing::TestWithParam<FillCase> {};

// The result must match to the byte. With 12 the colour sequence fails the test for less than 8,
// passes the one for less than 16 and writes 9 and then 12 - 8, which gives "\x1b[94m".
TEST_P(SequenceParametersTest, AreFilledInAsTheDatabaseDoes) {
    const FillCase &fill = GetParam();
    EXPECT_EQ(withParameters(fill.sequence, fill.first, fill.second), fill.filled)
        << "sequence " << testing::PrintToString(std::string(fill.sequence)) << " with "
        << fill.first << ", " << fill.second;
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceParametersTest, testing::ValuesIn(fillCases));

TEST(ConsoleDescriptionTest, PlacesTheCursorAndShowsTheProgramsScreen) {
    const auto description = console::windowsConsoleDescription();
    EXPECT_TRUE(description.placesCursor());
    // Rows and columns are passed counted from 0 and the terminal counts from 1, so 4 and 9 become
    // 5 and 10.
    EXPECT_EQ(withParameters(description.cursorAddress, 4, 9), "\x1b[5;10H");
    EXPECT_EQ(description.enterScreen, "\x1b[?1049h");
    EXPECT_TRUE(description.keys.empty());
}

} // namespace
