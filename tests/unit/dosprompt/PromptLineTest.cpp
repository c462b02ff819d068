#include "dosprompt/PromptLine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using dosprompt::findPromptLine;

struct LineCase {
    const char *name;
    std::string file;
    std::optional<std::string> line; // none: no PROMPT command in force
    std::string text;
};

void PrintTo(const LineCase &c, std::ostream *out) {
    *out << c.name;
}

class PromptLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PromptLineTest, FindsThePromptInForce) {
    const LineCase &c = GetParam();
    const auto found = findPromptLine(c.file);
    ASSERT_EQ(found.has_value(), c.line.has_value());
    if (found) {
        EXPECT_EQ(found->line, *c.line);
        EXPECT_EQ(found->text, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PromptLineTest,
    ::testing::Values(
        LineCase{"Designed", "PROMPT $p$g\r\n\x1a", "PROMPT $p$g", "$p$g"},
        LineCase{"LastOneCounts", "PROMPT $n$g\r\nPATH C:\\DOS\r\nprompt $p$g\r\n", "prompt $p$g",
                 "$p$g"},
        LineCase{"EchoOffMark", "@PROMPT $t$g\r\n", "@PROMPT $t$g", "$t$g"},
        LineCase{"EqualsAfterTheWord", "Prompt=$q$g\r\n", "Prompt=$q$g", "$q$g"},
        LineCase{"DelimitersSkippedTrailingBlanksKept", "PROMPT  = $p$g  \r\n", "PROMPT  = $p$g  ",
                 "$p$g  "},
        LineCase{"LineFeedOnlyAndNoLastLineEnd", "echo off\nPROMPT $g", "PROMPT $g", "$g"},
        LineCase{"AloneBringsBackTheDefault", "PROMPT $n$g\r\nPROMPT\r\n", "PROMPT", "$P$G"},
        LineCase{"OnlyBlanksAfterIt", "PROMPT   \r\n", "PROMPT   ", "$P$G"},
        LineCase{"SetCommand", "SET PROMPT=$e[32;40m$p$g\r\n", "SET PROMPT=$e[32;40m$p$g",
                 "$e[32;40m$p$g"},
        LineCase{"SetKeepsLeadingBlanks", "@set prompt= $g\r\n", "@set prompt= $g", " $g"},
        LineCase{"SetEmptyBringsBackTheDefault", "SET PROMPT=\r\n", "SET PROMPT=", "$P$G"},
        LineCase{"SetWithASecondEqualsIsRefused", "PROMPT $g\r\nSET PROMPT=a=b\r\n", "PROMPT $g",
                 "$g"},
        LineCase{"SetOfAnotherName", "SET PROMPTX=$g\r\nSET PROMPT =$g\r\n", std::nullopt, ""},
        LineCase{"WordMustEnd", "PROMPTLY $g\r\nPROMPT$G\r\n", std::nullopt, ""},
        LineCase{"NotTheFirstWord", "REM PROMPT $g\r\nECHO PROMPT $g\r\n", std::nullopt, ""},
        LineCase{"NothingAfterTheEndOfFileByte", "PROMPT $g\r\n\x1aPROMPT $l\r\n", "PROMPT $g",
                 "$g"},
        LineCase{"LeadingBlanks", "  \t@ PROMPT $b\r\n", "  \t@ PROMPT $b", "$b"},
        LineCase{"EmptyFile", "", std::nullopt, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
