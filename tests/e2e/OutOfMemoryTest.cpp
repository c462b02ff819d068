#include "ProgramRun.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Room for the program to start, not for a copy of an argument this long.
const std::string dataLimit = "--data=400000";
const std::string longArgument(120000, 'A');

struct MemoryCase {
    const char *name;
    std::vector<std::string> arguments;
};

void PrintTo(const MemoryCase &memoryCase, std::ostream *out) {
    *out << memoryCase.name;
}

class OutOfMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

// Memory that runs out ends the program with one line and status 1, not an abort.
TEST_P(OutOfMemoryTest, IsOneLineOnStandardErrorAndStatusOne) {
    std::vector<std::string> command{"prlimit", dataLimit, PROMPT_DESIGNER_BINARY};
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const e2e::ProgramRun run = e2e::runCommand(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "prompt-designer: out of memory\n");
    EXPECT_EQ(run.standardOutput, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, OutOfMemoryTest,
                         ::testing::Values(MemoryCase{"UnknownArgument", {longArgument}},
                                           MemoryCase{"ExplainedName", {"--explain", longArgument}},
                                           MemoryCase{"Drive", {"--drive", longArgument}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
