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
    // Stops here if just one of the two has a line, so that the optionals are read below only when
    // both do.
    ASSERT_EQ(found.has_value(), c.line.has_value());
    if (found) {
        EXPECT_EQ(found->line, *c.line);
        EXPECT_EQ(found->text, c.text);
        EXPECT_EQ(found->length, c.line->size());
    }
}

// A file read in pieces gives what it gives read whole, wherever it is cut.
TEST_P(PromptLineTest, TheSameCutAnywhereIntoPieces) {
    const std::string &file = GetParam().file;
    const auto whole = findPromptLine(file);
    // The cut runs from 0 up to the full size, so an empty first piece and an empty last one are
    // tried too, as is a cut between a return and its line feed.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        // A finder carries a half-read line from one piece to the next, so each cut needs a new
        // one.
        dosprompt::PromptLineFinder finder;
        // A false from take means the end-of-file byte was met, and the rest is not offered.
        if (finder.take(std::string_view(file).substr(0, cut))) {
            finder.take(std::string_view(file).substr(cut));
        }
        EXPECT_EQ(finder.finish(), whole) << "cut at " << cut;
    }
    dosprompt::PromptLineFinder byteByByte;
    for (const char byte : file) {
        // The answer is ignored here, so bytes given after the end-of-file byte must change
        // nothing.
        byteByByte.take(std::string_view(&byte, 1));
    }
    EXPECT_EQ(byteByByte.finish(), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PromptLineTest,
    ::testing::Values(
        LineCase{"Designed", "PROMPT $p$g\r\n\x1a", "PROMPT $p$g", "$p$g"},
        LineCase{"LastOneCounts", "PROMPT $n$g\r\nPATH C:\\DOS\r\nprompt $p$g\r\n", "prompt $p$g",
                 "$p$g"},
        LineCase{"EchoOffMark", "@PROMPT $t$g\r\n", "@PROMPT $t$g", "$t$g"},
        LineCase{"EqualsAfterTheWord", "Prompt=$q$g\r\n", "Prompt=$q$g", "$q$g"},
        LineCase{"SemicolonAfterTheWord", "PROMPT;$p$g\r\n", "PROMPT;$p$g", "$p$g"},
        LineCase{"CommaAfterTheWord", "PROMPT,$p$g\r\n", "PROMPT,$p$g", "$p$g"},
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
        LineCase{"ReturnsBeforeTheLineFeedDropped", "PROMPT $g\r\r\r\nREM\r\r\n", "PROMPT $g",
                 "$g"},
        LineCase{"ReturnsInsideTheLineKept", "PROMPT a\rb\r\n", "PROMPT a\rb", "a\rb"},
        LineCase{"EmptyFile", "", std::nullopt, ""},
        // As the batch file runs: %% is %, a parameter and a variable are left out, and so is
        // a % that ends nothing.
        LineCase{"DoublePercentIsOne", "PROMPT 50%% done$g\r\n", "PROMPT 50%% done$g",
                 "50% done$g"},
        LineCase{"VariablesAndALonePercentLeftOut", "PROMPT 50% done %PATH% x\r\n",
                 "PROMPT 50% done %PATH% x", "50PATH x"},
        LineCase{"ParameterLeftOut", "PROMPT %1$p%9$g\r\n", "PROMPT %1$p%9$g", "$p$g"},
        LineCase{"ParameterZeroLeftOut", "PROMPT %0$p$g\r\n", "PROMPT %0$p$g", "$p$g"}),
    [](const auto &info) { return std::string(info.param.name); });

// How each DOS reads the PROMPT command where they part.
struct DosLineCase {
    const char *name;
    const dosprompt::DosModel *dos;
    std::string file;
    std::optional<std::string> text; // none: no PROMPT command in force
};

void PrintTo(const DosLineCase &c, std::ostream *out) {
    *out << c.name;
}

class DosPromptLineTest : public ::testing::TestWithParam<DosLineCase> {};

TEST_P(DosPromptLineTest, ReadsThePromptAsThatDosDoes) {
    const DosLineCase &c = GetParam();
    const auto found = findPromptLine(c.file, *c.dos);
    ASSERT_EQ(found.has_value(), c.text.has_value()) << (found ? found->text : "no prompt");
    if (found) {
        EXPECT_EQ(found->text, *c.text);
    }
}

using dosprompt::dosBoxX;
using dosprompt::freeDos;
using dosprompt::msDos;

INSTANTIATE_TEST_SUITE_P(
    Doses, DosPromptLineTest,
    ::testing::Values(
        DosLineCase{"MsDosSkipsEveryLeadingDelimiter", &msDos, "PROMPT ;= $p\r\n", "$p"},
        // src/shell/shell_cmds.cpp: CMD_PROMPT skips the one character after the word.
        DosLineCase{"DosBoxXSkipsOneCharacter", &dosBoxX, "PROMPT ;= $p\r\n", ";= $p"},
        DosLineCase{"DosBoxXTakesASemicolon", &dosBoxX, "PROMPT;$p\r\n", "$p"},
        DosLineCase{"DosBoxXHasNoPromptWithAComma", &dosBoxX, "PROMPT,$p\r\n", std::nullopt},
        // src/shell/shell.cpp: ParseLine and DoCommand trim the line's ends.
        DosLineCase{"DosBoxXDropsTrailingBlanks", &dosBoxX, "PROMPT $p  \r\n", "$p"},
        DosLineCase{"MsDosKeepsTrailingBlanks", &msDos, "PROMPT $p  \r\n", "$p  "},
        DosLineCase{"DosBoxXShowsHelpForASwitchAnywhere", &dosBoxX,
                    "PROMPT $g\r\nPROMPT Help /? $p\r\n", "$g"},
        // src/shell/shell_batch.cpp: ReadLine drops control characters but for escape, tab,
        // bell and backspace.
        DosLineCase{"DosBoxXDropsControlCharacters", &dosBoxX, "PROMPT a\x01\rb\x1b\x07\r\n",
                    "ab\x1b\x07"},
        // cmd/prompt.c: cmd_prompt skips an "=" and the blanks after it, no trailing blank.
        // lib/prprompt.c: displayPrompt expands the variables again, dropping a lone "%".
        DosLineCase{"FreeDosShowsNoPercentForTwo", &freeDos, "PROMPT 50%% off\r\n", "50 off"},
        DosLineCase{"FreeDosShowsOnePercentForFour", &freeDos, "PROMPT 50%%%% off\r\n", "50% off"},
        DosLineCase{"FreeDosSkipsAnEqualsAndBlanks", &freeDos, "PROMPT = $p  \r\n", "$p  "},
        // shell/batch.c: the batch reader reads to the line feed; a 1A is any character.
        DosLineCase{"FreeDosReadsOnPastA1A", &freeDos, "PROMPT $p\x1a\r\nPROMPT $g\r\n", "$g"},
        DosLineCase{"FreeDosTakesA1AIntoThePrompt", &freeDos, "PROMPT $p\x1a", "$p\x1a"},
        DosLineCase{"MsDosStopsAtA1A", &msDos, "PROMPT $p\x1a\r\nPROMPT $g\r\n", "$p"},
        // A line longer than FreeDOS reads stops the batch file there.
        DosLineCase{"FreeDosRunsALineOf253", &freeDos,
                    "PROMPT $g\r\nPROMPT " + std::string(246, 'x') + "\r\n", std::string(246, 'x')},
        DosLineCase{"FreeDosStopsAtALineOf254", &freeDos,
                    "PROMPT $g\r\nPROMPT " + std::string(247, 'x') + "\r\nPROMPT $l\r\n", "$g"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PromptLineLengthTest, ALineLongerThanAnyDosKeepsIsHeldOnlyInPartButCountedWhole) {
    const std::string text = "$p" + std::string(10000, 'x') + "$g";
    dosprompt::PromptLineFinder finder;
    // The first piece ends inside the line, so the count has to go on across the two calls.
    finder.take("PROMPT " + text.substr(0, 3000));
    finder.take(text.substr(3000) + "\r\r\nREM after it\r\n");
    const auto found = finder.finish();
    ASSERT_TRUE(found.has_value());
    // 7 for "PROMPT " and 10,004 for the text; the returns before the line feed are not counted.
    EXPECT_EQ(found->length, 10011U);
    EXPECT_EQ(found->line, ("PROMPT " + text).substr(0, dosprompt::keptLineLength));
    // The held line includes the 7 characters of "PROMPT ", so that many fewer are left for the
    // text.
    EXPECT_EQ(found->text, text.substr(0, dosprompt::keptLineLength - 7));
}

// DOS 6.22 runs only the first 127 characters of a line: what a longer PROMPT line sets there.
TEST(PromptLineLengthTest, DosKeepsTheTextOfTheLinesFirst127Characters) {
    struct KeptCase {
        std::string file;
        std::string kept;
    };
    const std::string sixtyOne = [] {
        std::string text;
        for (int i = 0; i < 61; ++i) {
            text += "$g";
        }
        return text;
    }();
    // What stays is 127 less the characters before the text: 7 for PROMPT and a blank leave 120, 8
    // with the @ leave 119, and the 11 of "SET PROMPT=" leave 116. As each code has two
    // characters, the odd 119 ends in a lone $.
    const KeptCase cases[] = {
        // 7 + 120 characters: kept whole.
        {"PROMPT " + std::string(120, 'x') + "\r\n", std::string(120, 'x')},
        // 7 + 122: the last two characters are lost.
        {"PROMPT " + sixtyOne + "\r\n", sixtyOne.substr(0, 120)},
        // The cut may split a code: its "$" is all that stays.
        {"@PROMPT " + sixtyOne + "\r\n", sixtyOne.substr(0, 119)},
        {"SET PROMPT=" + sixtyOne + "\r\n", sixtyOne.substr(0, 116)},
    };
    for (const KeptCase &keptCase : cases) {
        SCOPED_TRACE(keptCase.file);
        const auto found = findPromptLine(keptCase.file);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(dosprompt::textDosKeeps(*found), keptCase.kept);
    }
}

TEST(PromptLineLengthTest, NothingIsTakenAfterTheEndOfFileByte) {
    dosprompt::PromptLineFinder finder;
    EXPECT_TRUE(finder.take("PROMPT $g\r\n"));
    // False already for the piece that holds the byte, and for later ones as well; the prompt
    // found before it stays.
    EXPECT_FALSE(finder.take("REM\x1aPROMPT $l\r\n"));
    EXPECT_FALSE(finder.take("PROMPT $t\r\n"));
    EXPECT_EQ(finder.finish()->text, "$g");
}

} // namespace
