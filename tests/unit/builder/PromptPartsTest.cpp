#include "builder/PromptParts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PromptPartsTest, StoresInOrderAndRefusesTheHundredAndFirst) {
    builder::PromptParts prompt;
    for (int i = 1; i <= builder::partCapacity; ++i) {
        ASSERT_FALSE(prompt.full());
        ASSERT_TRUE(prompt.store("$" + std::to_string(i)));
    }
    EXPECT_TRUE(prompt.full());
    EXPECT_FALSE(prompt.store("$x"));
    EXPECT_EQ(prompt.nextPart, builder::partCapacity + 1);
    EXPECT_EQ(prompt.parts[1], "$1");
    EXPECT_EQ(prompt.parts[builder::partCapacity], "$100");
}

} // namespace

namespace {

// MS-DOS skips every blank and delimiter after PROMPT (and FreeDOS blanks and an "="), and
// DOSBox-X trims the line's end (src/shell/shell.cpp, DoCommand): a code that shows nothing
// keeps them where they start the text or end the line, and nowhere else.
TEST(PromptLineTest, BlanksAndDelimitersAtTheEndsAreKeptByACodeThatShowsNothing) {
    struct LineCase {
        std::vector<std::string> parts;
        std::string line;
    };
    const LineCase cases[] = {
        {{"$p", "$g"}, "PROMPT $p$g"},
        {{" Hi ", "$p"}, "PROMPT $z Hi $p"},
        {{"", "=x"}, "PROMPT $z=x"},
        {{";x"}, "PROMPT $z;x"},
        {{",x"}, "PROMPT $z,x"},
        {{"$p", "ready "}, "PROMPT $pready $z"},
        {{"$p", "a\t"}, "PROMPT $pa\t$z"},
        {{"$p", "ready;"}, "PROMPT $pready;"},
        {{""}, "PROMPT "},
    };
    for (const LineCase &c : cases) {
        builder::PromptParts prompt;
        for (const std::string &part : c.parts) {
            prompt.store(part);
        }
        EXPECT_EQ(builder::promptLine(prompt), c.line);
    }
}

} // namespace
