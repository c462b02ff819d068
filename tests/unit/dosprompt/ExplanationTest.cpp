/*
 * Pins the wording that dosprompt::explainPrompt and dosprompt::explanationText give for DOS
 * prompts by comparing it with fixed text. The first two suites are tables run through
 * explainPrompt: one compares whole lists of parts, the other the meaning of a single colour
 * sequence. The later tests call explanationText, which sets those parts out in columns and adds
 * notes and a warning for long lines. The long-line tests build their prompt with lineOfParts and
 * read the warning with afterTheParts, which asks explainPrompt how many lines to skip. New
 * wording in either function therefore needs new text here.
 */
#include "dosprompt/Explanation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dosprompt {

// How a failure shows a part.
void PrintTo(const ExplainedPart &part, std::ostream *out) {
    *out << "{\"" << part.written << "\", \"" << part.meaning << "\"}";
}

} // namespace dosprompt

namespace {

using dosprompt::ExplainedPart;

struct ExplanationCase {
    // Becomes the last piece of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::string prompt;
    // The parts in the order they stand in the prompt. In this table the third value is true for
    // plain text and left out for codes and sequences.
    std::vector<ExplainedPart> parts;
};

// GoogleTest finds this by the argument's type and shows the case by its name; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const ExplanationCase &c, std::ostream *out) {
    *out << c.name;
}

class ExplanationTest : public ::testing::TestWithParam<ExplanationCase> {};

TEST_P(ExplanationTest, NamesEachPart) {
    // Compares the whole list, so a prompt split at the wrong place or a part too many fails as
    // surely as a wrong meaning.
    EXPECT_EQ(dosprompt::explainPrompt(GetParam().prompt), GetParam().parts);
}

// Bold is what makes colour names depend on what stands around them. In BoldCarriesOnUntilAReset
// the 1 of the first sequence still makes 36 light cyan two sequences later, until the 0 in
// $e[0;31m leaves 31 plain red. In $e[34;1m the 1 comes after the 34 and still makes it light
// blue, so a colour's name also depends on what follows in its own sequence. A reset between them
// ends that: in $e[32;0;1m green stays green. In $e[1;35;0m the magenta is light, although the
// reset follows.
INSTANTIATE_TEST_SUITE_P(
    Prompts, ExplanationTest,
    ::testing::Values(
        ExplanationCase{"MenuWords",
                        "$p$G$_$t$D$$$v$N$l$B$q$h",
                        {{"$p", "Print path"},
                         {"$G", "Print >"},
                         {"$_", "CR+LF (carriage return)"},
                         {"$t", "Print time"},
                         {"$D", "Print date"},
                         {"$$", "Print $ (why would you?)"},
                         {"$v", "Print version"},
                         {"$N", "Print default drive"},
                         {"$l", "Print <"},
                         {"$B", "Print a bar (|)"},
                         {"$q", "Print ="},
                         {"$h", "Erase previous character"}}},
        ExplanationCase{"MenuSequences",
                        "$e[s$E[u$e[H$e[2J$e[K$e[A$e[B$e[C$e[D",
                        {{"$e[s", "Save cursor position"},
                         {"$E[u", "Restore cursor position"},
                         {"$e[H", "Home cursor"},
                         {"$e[2J", "Clear screen"},
                         {"$e[K", "Clear line"},
                         {"$e[A", "Move cursor up one"},
                         {"$e[B", "Move cursor down one"},
                         {"$e[C", "Move cursor right one"},
                         {"$e[D", "Move cursor left one"}}},
        ExplanationCase{
            "ChooserColours",
            "$e[32;40m$e[37;44m",
            {{"$e[32;40m", "Green foreground, Black background"},
             {"$e[37;44m", "Light grey (white when bright) foreground, Blue background"}}},
        ExplanationCase{"OtherAttributes",
                        "$e[0;1;5;7;8;33;45m$e[m$e[4;3m",
                        {{"$e[0;1;5;7;8;33;45m",
                          "Reset (light grey on black), Bold (bright foreground), Blink, "
                          "Reverse (black on light grey), Concealed (black on black), Yellow "
                          "foreground, Magenta background"},
                         {"$e[m", "Reset (light grey on black)"},
                         {"$e[4;3m", "Underline (a blue foreground on a colour screen), "
                                     "Attribute 3 (ANSI.SYS ignores it)"}}},
        ExplanationCase{"CursorAndErase",
                        "$e[5;70H$e[1;1f$e[25;1H$e[26;1H$e[30;1H$e[3A$e[12C$e[0J$e[2K",
                        {{"$e[5;70H", "Move cursor to row 5, column 70"},
                         {"$e[1;1f", "Home cursor"},
                         {"$e[25;1H", "Move cursor to row 25, column 1"},
                         {"$e[26;1H", "Nothing: ANSI.SYS ignores a move to row 26"},
                         {"$e[30;1H", "Nothing: ANSI.SYS ignores a move to row 30"},
                         {"$e[3A", "Move cursor up 3 rows"},
                         {"$e[12C", "Move cursor right 12 columns"},
                         {"$e[0J", "Clear screen"},
                         {"$e[2K", "Clear line"}}},
        ExplanationCase{"TextQuotedAsItIs",
                        "Hi $p> ",
                        {{"Hi ", "Text", true}, {"$p", "Print path"}, {"> ", "Text", true}}},
        ExplanationCase{"DosCodesTheMenuLacks",
                        "$eX$e",
                        {{"$e", "Escape character, with no \"[\" after it: ANSI.SYS shows nothing "
                                "for it"},
                         {"X", "Text", true},
                         {"$e", "Escape character, with no \"[\" after it: ANSI.SYS shows nothing "
                                "for it"}}},
        ExplanationCase{"UnknownCodesShowNothing",
                        "$x$*$",
                        {{"$x", "Nothing: DOS shows nothing for an unknown code"},
                         {"$*", "Nothing: DOS shows nothing for an unknown code"},
                         {"$", "Nothing: a \"$\" at the very end shows nothing"}}},
        ExplanationCase{"SequencesOutsideTheMenu",
                        "$e[7l$e[=7h$e[6n$e[0;68;\"dir\";13p$e[5Z$e[31",
                        {{"$e[7l", "Wrap off: text stops at column 80"},
                         {"$e[=7h", "Wrap on: text goes on at the next row"},
                         {"$e[6n", "Report the cursor position, as if typed at the keyboard"},
                         {"$e[0;68;\"dir\";13p", "Redefine a key"},
                         {"$e[5Z", "Not an ANSI.SYS sequence: the driver shows \"Z\""},
                         {"$e[31", "Unfinished ANSI sequence: it takes in what DOS writes after "
                                   "it"}}},
        ExplanationCase{"BoldCarriesOnUntilAReset",
                        "$e[1m$e[31;43m$e[36;47m$e[0;31m$e[34;1m",
                        {{"$e[1m", "Bold (bright foreground)"},
                         {"$e[31;43m", "Light red foreground, Brown background"},
                         {"$e[36;47m", "Light cyan foreground, Light grey background"},
                         {"$e[0;31m", "Reset (light grey on black), Red foreground"},
                         {"$e[34;1m", "Light blue foreground, Bold (bright foreground)"}}},
        ExplanationCase{"AResetAfterTheColourInTheSameSequence",
                        "$e[1;35;0m$e[32;0;1m",
                        {{"$e[1;35;0m", "Bold (bright foreground), Light magenta foreground, "
                                        "Reset (light grey on black)"},
                         {"$e[32;0;1m", "Green foreground, Reset (light grey on black), Bold "
                                        "(bright foreground)"}}},
        ExplanationCase{
            "RawEscapeByte", "\x1b[31mR", {{"\x1b[31m", "Red foreground"}, {"R", "Text", true}}}),
    [](const auto &info) { return std::string(info.param.name); });

// It has no name field: the suite below passes no name function, so GoogleTest numbers these tests
// by their place in the table.
struct ColourCase {
    const char *prompt;
    const char *meaning;
};

class PcColourNameTest : public ::testing::TestWithParam<ColourCase> {};

// Each colour by the name a PC's screen shows it under: bold makes a foreground light.
TEST_P(PcColourNameTest, NamesTheColourAPcShows) {
    const auto parts = dosprompt::explainPrompt(GetParam().prompt);
    // Must stop the test on failure, as the next line reads parts[0], which an empty list does not
    // have.
    ASSERT_EQ(parts.size(), 1U);
    EXPECT_EQ(parts[0].meaning, GetParam().meaning);
}

// The eight foregrounds come first without bold, then after a 1 in the same sequence, then the
// eight backgrounds. Without bold, 33 and 37 carry both names, as in "Brown (yellow when bright)";
// once bold is in force only the bright one is left, "Yellow". The last case shows that bold
// leaves the background alone: 47 after a 1 is still light grey.
INSTANTIATE_TEST_SUITE_P(
    Colours, PcColourNameTest,
    ::testing::Values(
        ColourCase{"$e[30m", "Black foreground"}, ColourCase{"$e[31m", "Red foreground"},
        ColourCase{"$e[32m", "Green foreground"},
        ColourCase{"$e[33m", "Brown (yellow when bright) foreground"},
        ColourCase{"$e[34m", "Blue foreground"}, ColourCase{"$e[35m", "Magenta foreground"},
        ColourCase{"$e[36m", "Cyan foreground"},
        ColourCase{"$e[37m", "Light grey (white when bright) foreground"},
        ColourCase{"$e[1;30m", "Bold (bright foreground), Dark grey foreground"},
        ColourCase{"$e[1;31m", "Bold (bright foreground), Light red foreground"},
        ColourCase{"$e[1;32m", "Bold (bright foreground), Light green foreground"},
        ColourCase{"$e[1;33m", "Bold (bright foreground), Yellow foreground"},
        ColourCase{"$e[1;34m", "Bold (bright foreground), Light blue foreground"},
        ColourCase{"$e[1;35m", "Bold (bright foreground), Light magenta foreground"},
        ColourCase{"$e[1;36m", "Bold (bright foreground), Light cyan foreground"},
        ColourCase{"$e[1;37m", "Bold (bright foreground), White foreground"},
        ColourCase{"$e[40m", "Black background"}, ColourCase{"$e[41m", "Red background"},
        ColourCase{"$e[42m", "Green background"}, ColourCase{"$e[43m", "Brown background"},
        ColourCase{"$e[44m", "Blue background"}, ColourCase{"$e[45m", "Magenta background"},
        ColourCase{"$e[46m", "Cyan background"}, ColourCase{"$e[47m", "Light grey background"},
        ColourCase{"$e[1;47m", "Bold (bright foreground), Light grey background"}));

TEST(ExplanationTextTest, TheLineThenOnePartALineInColumns) {
    const dosprompt::PromptLine prompt{"PROMPT $e[32;40m$P$G", "$e[32;40m$P$G"};
    // The longest part sets the column: $e[32;40m has 9 characters and two blanks follow it, so
    // each meaning starts in column 12 and $P is followed by 9 blanks.
    EXPECT_EQ(dosprompt::explanationText(prompt), "PROMPT $e[32;40m$P$G\n"
                                                  "$e[32;40m  Green foreground, Black background\n"
                                                  "$P         Print path\n"
                                                  "$G         Print >\n");
}

TEST(ExplanationTextTest, ControlAndCodePageCharactersAreMadeReadable) {
    // The width is counted in characters as shown, not in bytes. ^[[31m takes 6 columns; the
    // quoted text takes 5, although its block character is three bytes in UTF-8, so three blanks
    // follow it to reach the same column. Only the text part is put in quotes.
    const dosprompt::PromptLine prompt{"PROMPT \x1b[31m\xdb\x07", "\x1b[31m\xdb\x07"};
    EXPECT_EQ(dosprompt::explanationText(prompt), "PROMPT ^[[31m\u2588^G\n"
                                                  "^[[31m  Red foreground\n"
                                                  "\"\u2588^G\"   Text\n");
}

// A line of 7 + 2 * parts characters: PROMPT and a blank, then $g repeated with every tenth
// part $_, so that the place of a cut shows.
dosprompt::PromptLine lineOfParts(std::size_t parts) {
    std::string text;
    for (std::size_t part = 0; part < parts; ++part) {
        // Parts 9, 19 and so on, counted from 0, are the $_ ones. Part 59 is therefore a $_ and
        // ends at character 7 + 2 * 60 = 127, just where DOS 6.22 cuts.
        text += part % 10 == 9 ? "$_" : "$g";
    }
    // The length is a value of its own beside the two strings, which lets the limit tests below
    // change it without building another prompt.
    return {"PROMPT " + text, text, 7 + 2 * parts};
}

// The lines after the parts.
std::string afterTheParts(const dosprompt::PromptLine &prompt) {
    const std::string text = dosprompt::explanationText(prompt);
    // Counts on each part taking exactly one line. That holds for the $g and $_ of lineOfParts; a
    // prompt whose parts have notes under them would need more lines skipped.
    const std::size_t parts = dosprompt::explainPrompt(prompt.text).size();
    std::size_t at = 0;
    // One more than the parts, for the PROMPT line at the top.
    for (std::size_t line = 0; line < parts + 1; ++line) {
        // Each round moves just past the next line end. If there were none left, npos + 1 would
        // wrap to 0 and the search would start again from the top.
        at = text.find('\n', at) + 1;
    }
    // Empty when nothing follows the parts, because at is then the size of the text, which substr
    // accepts.
    return text.substr(at);
}

TEST(LongLineTest, ALineDosKeepsWholeHasNoWarning) {
    // 60 parts make 7 + 120 = 127 characters, exactly what DOS 6.22 keeps.
    EXPECT_EQ(afterTheParts(lineOfParts(60)), "");
}

TEST(LongLineTest, PastWhatDosKeepsTheLengthAndWhereItIsCut) {
    // One part more makes 129 characters. The cut falls after part 59, so the six parts quoted
    // before it end in $_, and the single $g left over is all that can be quoted after it. FreeDOS
    // is not mentioned, since 129 is within its limit.
    EXPECT_EQ(afterTheParts(lineOfParts(61)),
              "Too long for DOS: the line has 129 characters. DOS 6.22 keeps the first 127 of a "
              "batch-file line and cuts this one after character 127, between \"$g$g$g$g$g$_\" "
              "and \"$g\". DOSBox-X keeps 4094 characters: all of it.\n");
}

// FreeDOS runs a line of 253 characters and stops at one of 254.
TEST(LongLineTest, WhatFreeDosReadsEndsAtItsLimit) {
    for (const std::uint64_t length : {253U, 254U}) {
        // The text itself makes a line of 4007 characters; only the length set on the next line
        // differs between the two rounds, so that is what the warning has to go by.
        dosprompt::PromptLine prompt = lineOfParts(2000);
        prompt.length = length;
        // Looks only for the name, as FreeDOS is left out of the warning while it can read the
        // line. The full sentence is compared in PastWhatDosBoxXKeepsBothCuts.
        const bool stops = afterTheParts(prompt).find("FreeDOS") != std::string::npos;
        EXPECT_EQ(stops, length == 254) << length << " characters: " << afterTheParts(prompt);
    }
}

// Each part another DOS shows otherwise has a note under it that says how.
TEST(ExplanationTextTest, NotesWhatTheOtherDosesShowOtherwise) {
    const dosprompt::PromptLine prompt{"PROMPT $p$a$h", "$p$a$h"};
    // $p has no note because both systems show the same for it. The notes are indented by 4, the
    // width of a two-character code and its two blanks, so they line up with the meanings.
    EXPECT_EQ(dosprompt::explanationText(prompt, dosprompt::dosBoxX),
              "PROMPT $p$a$h\n"
              "$p  Print path\n"
              "$a  Print &\n"
              "    (in MS-DOS 6.22: Nothing: DOS shows nothing for an unknown code)\n"
              "$h  Backspace, over the previous character without erasing it\n"
              "    (in MS-DOS 6.22: Erase previous character)\n");
}

// DOSBox-X keeps a line of 4094 characters whole and cuts one of 4095.
TEST(LongLineTest, WhatDosBoxXKeepsEndsAtItsLimit) {
    struct LimitCase {
        std::uint64_t length;
        // The expected end of the warning, with its line end, so nothing may follow it.
        std::string dosBoxX;
    };
    for (const LimitCase &c :
         {LimitCase{4094, "DOSBox-X keeps 4094 characters: all of it.\n"},
          LimitCase{4095, "DOSBox-X keeps 4094 characters and cuts it there.\n"}}) {
        dosprompt::PromptLine prompt = lineOfParts(2000);
        prompt.length = c.length;
        const std::string after = afterTheParts(prompt);
        // Compares only the end, because the sentences on DOS 6.22 and FreeDOS come before it at
        // both lengths.
        EXPECT_TRUE(after.ends_with(c.dosBoxX)) << c.length << " characters: " << after;
    }
}

TEST(LongLineTest, PastWhatDosBoxXKeepsBothCuts) {
    dosprompt::PromptLine prompt = lineOfParts(2000);
    // Beyond all three limits, 127, 253 and 4094, so each system has its sentence. The count
    // printed is this length, while the parts quoted around the cut come from the text.
    prompt.length = 5000;
    EXPECT_EQ(afterTheParts(prompt),
              "Too long for DOS: the line has 5000 characters. DOS 6.22 keeps the first 127 of a "
              "batch-file line and cuts this one after character 127, between \"$g$g$g$g$g$_\" "
              "and \"$g$g$g$g$g$g\". FreeDOS reads at most 253 and stops the whole batch file at "
              "this line (\"Line too long\"). DOSBox-X keeps 4094 characters and cuts it "
              "there.\n");
}

} // namespace
