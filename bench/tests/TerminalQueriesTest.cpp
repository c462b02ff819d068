/*
 * Feeds terminal output to a TerminalQueryWatch and checks which reads complete a request that the
 * terminal must answer. A separate watch for each case keeps cases apart, while the reads of one
 * case go to the same watch, which carries an unfinished sequence over. The boolean speaks of one
 * read, requestsSeen() of all reads so far.
 */
#include "TerminalQueries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bench {
namespace {

struct Output {
    std::string bytes;
    bool asks;
};

TEST(TerminalQueries, RequestsAreToldFromOtherSequences) {
    const std::vector<Output> outputs = {
        {"\033[6n", true},           {"\033[5n", true},         {"\033[c", true},
        {"\033[>c", true},           {"\033[0c", true},         {"\033[?2026$p", true},
        {"\033[>q", true},           {"\033Z", true},           {"\033P$qm\033\\", true},
        {"\033]11;?\a", true},       {"\033]10;?\033\\", true}, {"text\033[6n", true},
        {"\033[15H", false},         {"\033[97;41m", false},    {"\033[?25l", false},
        {"\033[2J", false},          {"\033[22;0;0t", false},   {"\033(B", false},
        {"\033]0;title\a", false},   {"6n c Z", false},         {"\033[?1049h\033[4l", false},
        {"\033]0;a?b\033\\", false},
    };
    for (const Output &output : outputs) {
        TerminalQueryWatch watch;
        // Dropping the first byte takes the ESC off, so a failure message shows the sequence as
        // text.
        EXPECT_EQ(watch.endsRequestIn(output.bytes), output.asks) << output.bytes.substr(1);
    }
}

// A read can end anywhere in a sequence.
TEST(TerminalQueries, ARequestSplitAcrossReadsEndsInTheLastOne) {
    for (const std::vector<std::string> &reads : {std::vector<std::string>{"ab\033", "[6n"},
                                                  {"\033[", "?6", "n"},
                                                  {"\033]11;", "?\033", "\\"},
                                                  {"\033P$q", "m\033\\"}}) {
        TerminalQueryWatch watch;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            // For "\033[", "?6", "n" the answers must be false, false, true.
            EXPECT_EQ(watch.endsRequestIn(reads[i]), i + 1 == reads.size()) << i;
        }
        EXPECT_EQ(watch.requestsSeen(), 1);
    }
}

TEST(TerminalQueries, EveryRequestIsCounted) {
    TerminalQueryWatch watch;
    // Two requests in one read give a single true; only the count tells that there were two.
    EXPECT_TRUE(watch.endsRequestIn("\033[6n\033[1;1H\033[c"));
    EXPECT_FALSE(watch.endsRequestIn("\033[m"));
    EXPECT_EQ(watch.requestsSeen(), 2);
}

} // namespace
} // namespace bench
