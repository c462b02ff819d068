// Where a PROMPT line goes in a DOSBox-X configuration, byte for byte. The facts of DOSBox-X's
// reading are from its public source: src/misc/setup.cpp (Config::ParseConfigFile: lines
// trimmed, blank and "#" lines dropped, "[name]" sections), src/shell/shell.cpp
// (AutoexecObject::CreateAutoexec: the section becomes Z:\AUTOEXEC.BAT with CR LF line ends,
// capped at AUTOEXEC_SIZE of include/shell.h).
#include "dosprompt/AutoexecEdit.hpp"
#include "dosprompt/DosboxConfig.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

namespace {

using dosprompt::AutoexecRefusal;
using dosprompt::withPromptLine;

// One file, the line to put in it and the whole file expected back. The cases fill the fields by
// position, and three of them are plain strings, so a change of order here would still compile and
// quietly swap what is fed in with what is expected.
struct EditCase {
    const char *name;
    std::string before;
    // Blanks at its end come back in the expected file as $s codes, except the one that parts the
    // word from its text: "PROMPT $p$g  " gives "PROMPT $p$g$s$s", "PROMPT   " with three blanks
    // gives "PROMPT $s$s", and "PROMPT " gives a bare "PROMPT".
    std::string line; // as the designer saves it
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. A failure then names the case; without it the parameter would be printed as raw bytes.
void PrintTo(const EditCase &c, std::ostream *out) {
    *out << c.name;
}

// The bytes with line ends and control bytes made visible, so that a difference shows.
std::string shown(const std::string &bytes) {
    std::string text;
    for (const char byte : bytes) {
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            // A real line break follows the visible code, so a failure prints the configuration
            // line by line: "a\r\nb" takes two lines, the first ending in both codes.
            text += "\\n\n";
        } else {
            text += byte;
        }
    }
    return text;
}

class AutoexecEditTest : public ::testing::TestWithParam<EditCase> {};

// Comparing whole files checks two things at once: where the line went, and that no other byte was
// changed, dropped or added.
TEST_P(AutoexecEditTest, AddsTheLineKeepingEveryOtherByte) {
    const EditCase &c = GetParam();
    const auto edited = withPromptLine(c.before, c.line);
    // ASSERT leaves the test on a refusal, so the std::get<std::string> below can't throw. The
    // std::get<AutoexecRefusal> in the message runs only when the check has failed, when the
    // variant does hold a refusal.
    ASSERT_TRUE(std::holds_alternative<std::string>(edited))
        << "refused: " << static_cast<int>(std::get<AutoexecRefusal>(edited));
    EXPECT_EQ(shown(std::get<std::string>(edited)), shown(c.after));
}

// 202 bytes, used twenty times in the last edit case. With two bytes for each line end that makes
// 4080, more than the 4058 bytes of autoexecSectionLimit, so the case would be refused if comments
// counted.
const std::string longComment = "# " + std::string(200, '-');

// The line goes after the last command that sets the prompt. With none, it goes after the last
// command, ahead of blank lines and comments that follow, or before that command if it is an exit.
// A section without commands takes it right under its header, and a file without the section gets
// one at its end. The line end is the file's own; where the last line had none, the break goes
// before the new line and the file still ends without one: "[autoexec]\nPROMPT $n$g" becomes
// "[autoexec]\nPROMPT $n$g\nPROMPT $p$g".
INSTANTIATE_TEST_SUITE_P(
    Configurations, AutoexecEditTest,
    ::testing::Values(
        EditCase{"EmptyFile", "", "PROMPT $p$g", "[autoexec]\nPROMPT $p$g\n"},
        EditCase{"NoSectionLf", "[sdl]\nfullscreen=false\n", "PROMPT $p$g",
                 "[sdl]\nfullscreen=false\n[autoexec]\nPROMPT $p$g\n"},
        EditCase{"NoSectionCrLf", "[sdl]\r\nfullscreen=false\r\n", "PROMPT $p$g",
                 "[sdl]\r\nfullscreen=false\r\n[autoexec]\r\nPROMPT $p$g\r\n"},
        EditCase{"NoSectionNoLastLineEnd", "[dos]\r\nansi.sys=true", "PROMPT $p$g",
                 "[dos]\r\nansi.sys=true\r\n[autoexec]\r\nPROMPT $p$g\r\n"},
        EditCase{"EmptySectionLast", "[sdl]\nfullscreen=false\n\n[autoexec]\n", "PROMPT $n$g",
                 "[sdl]\nfullscreen=false\n\n[autoexec]\nPROMPT $n$g\n"},
        EditCase{"EmptySectionWithCommentsBeforeNext",
                 "[autoexec]\n# Lines in this section will be run at startup.\n\n[dos]\nxms=true\n",
                 "PROMPT $n$g",
                 "[autoexec]\nPROMPT $n$g\n# Lines in this section will be run at startup.\n\n"
                 "[dos]\nxms=true\n"},
        EditCase{"SectionHeaderWithoutLineEnd", "[autoexec]", "PROMPT $n$g",
                 "[autoexec]\nPROMPT $n$g"},
        EditCase{"AfterTheLastPromptLine",
                 "[autoexec]\r\nprompt $n$g\r\nmount c /home/me/dos\r\n@PROMPT $p$g\r\nc:\r\n",
                 "PROMPT $e[32m$p$g",
                 "[autoexec]\r\nprompt $n$g\r\nmount c /home/me/dos\r\n@PROMPT $p$g\r\n"
                 "PROMPT $e[32m$p$g\r\nc:\r\n"},
        EditCase{"SetPromptCounts", "[autoexec]\nSET PROMPT=$t$g\nc:\n", "PROMPT $p$g",
                 "[autoexec]\nSET PROMPT=$t$g\nPROMPT $p$g\nc:\n"},
        EditCase{"AfterTheLastCommand",
                 "[autoexec]\nmount c ~/dos\nc:\n\n# the end\n[serial]\nserial1=dummy\n",
                 "PROMPT $p$g",
                 "[autoexec]\nmount c ~/dos\nc:\nPROMPT $p$g\n\n# the end\n[serial]\n"
                 "serial1=dummy\n"},
        EditCase{"BeforeALastExit", "[autoexec]\r\nmount c .\r\nc:\r\ngame.exe\r\nexit\r\n",
                 "PROMPT $p$g",
                 "[autoexec]\r\nmount c .\r\nc:\r\ngame.exe\r\nPROMPT $p$g\r\nexit\r\n"},
        EditCase{"BeforeAnIndentedExitWithArguments", "[autoexec]\nc:\n  @EXIT /b  \n",
                 "PROMPT $p$g", "[autoexec]\nc:\nPROMPT $p$g\n  @EXIT /b  \n"},
        EditCase{"AnExitEarlierIsJustACommand", "[autoexec]\nexit\nc:\n", "PROMPT $p$g",
                 "[autoexec]\nexit\nc:\nPROMPT $p$g\n"},
        EditCase{"ExitingIsNoExit", "[autoexec]\nexiting\n", "PROMPT $p$g",
                 "[autoexec]\nexiting\nPROMPT $p$g\n"},
        EditCase{"CommentsAndBlanksInside",
                 "[autoexec]\n# mount the games\n\n   mount c /g   \n\t\n# go there\nc:\n  \n",
                 "PROMPT $p$g",
                 "[autoexec]\n# mount the games\n\n   mount c /g   \n\t\n# go there\nc:\n"
                 "PROMPT $p$g\n  \n"},
        EditCase{"LastCommandWithoutLineEnd", "[autoexec]\r\nc:", "PROMPT $p$g",
                 "[autoexec]\r\nc:\r\nPROMPT $p$g"},
        EditCase{"LastPromptWithoutLineEnd", "[autoexec]\nPROMPT $n$g", "PROMPT $p$g",
                 "[autoexec]\nPROMPT $n$g\nPROMPT $p$g"},
        // DOSBox-X runs the lines of every [autoexec] section, in file order.
        EditCase{"TwoSectionsTheLastCommandIsInTheSecond",
                 "[autoexec]\nmount c /a\n[dos]\nems=true\n[AutoExec]\nc:\n", "PROMPT $p$g",
                 "[autoexec]\nmount c /a\n[dos]\nems=true\n[AutoExec]\nc:\nPROMPT $p$g\n"},
        EditCase{"TwoSectionsThePromptIsInTheFirst",
                 "[autoexec]\nprompt $t\n[dos]\nems=true\n[autoexec]\nc:\n", "PROMPT $p$g",
                 "[autoexec]\nprompt $t\nPROMPT $p$g\n[dos]\nems=true\n[autoexec]\nc:\n"},
        // A "#" line is a comment, even one that reads as a PROMPT command.
        EditCase{"CommentedPromptIsNoPrompt", "[autoexec]\n#PROMPT $n\nc:\n# x\n", "PROMPT $p$g",
                 "[autoexec]\n#PROMPT $n\nc:\nPROMPT $p$g\n# x\n"},
        // "#DOSBOX-X:" marks a line DOSBox-X reads as a command.
        EditCase{"MarkedLineIsACommand", "[autoexec]\n#DOSBOX-X:prompt $n\nc:\n", "PROMPT $p$g",
                 "[autoexec]\n#DOSBOX-X:prompt $n\nPROMPT $p$g\nc:\n"},
        // A line of another section that reads as [autoexec] in other case or with a comment
        // after it still starts the section; one with blanks inside the brackets does not.
        EditCase{"HeaderCaseAndTextAfterIt", "[AUTOEXEC] # start-up\nc:\n[ autoexec ]\nd:\n",
                 "PROMPT $p$g", "[AUTOEXEC] # start-up\nc:\nPROMPT $p$g\n[ autoexec ]\nd:\n"},
        // A "[" line without "]" is dropped, and the section goes on.
        EditCase{"OpenBracketLineIsDropped", "[autoexec]\nc:\n[oops\nd:\n", "PROMPT $p$g",
                 "[autoexec]\nc:\n[oops\nd:\nPROMPT $p$g\n"},
        // Lines before any section belong to none.
        EditCase{"LinesBeforeAnySection", "prompt $n\n[autoexec]\n", "PROMPT $p$g",
                 "prompt $n\n[autoexec]\nPROMPT $p$g\n"},
        // Bytes of any code page or UTF-8 are kept as they are.
        EditCase{"OtherBytesKept", "# caf\xc3\xa9 \xe9\n[autoexec]\necho \x82t\xe9\n",
                 "PROMPT caf\xe9$g",
                 "# caf\xc3\xa9 \xe9\n[autoexec]\necho \x82t\xe9\nPROMPT caf\xe9$g\n"},
        // DOSBox-X trims the line's end: a blank there is written as the code that shows it.
        EditCase{"TrailingBlanksAsCodes", "[autoexec]\n", "PROMPT $p$g  ",
                 "[autoexec]\nPROMPT $p$g$s$s\n"},
        EditCase{"LeadingBlanksStay", "[autoexec]\n", "PROMPT  x", "[autoexec]\nPROMPT  x\n"},
        EditCase{"NoTextLeavesNoBlank", "[autoexec]\n", "PROMPT ", "[autoexec]\nPROMPT\n"},
        EditCase{"OnlyBlanks", "[autoexec]\n", "PROMPT   ", "[autoexec]\nPROMPT $s$s\n"},
        EditCase{"LongCommentsAreNotCounted",
                 "[autoexec]\n" + longComment + "\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n" + longComment +
                     "\n" + longComment + "\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n" + longComment +
                     "\n" + longComment + "\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n",
                 "PROMPT $p$g",
                 "[autoexec]\nPROMPT $p$g\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n" + longComment +
                     "\n" + longComment + "\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n" + longComment +
                     "\n" + longComment + "\n" + longComment + "\n" + longComment + "\n" +
                     longComment + "\n" + longComment + "\n" + longComment + "\n" + longComment +
                     "\n"}));

// A section of commands that takes `size` bytes of Z:\AUTOEXEC.BAT once "PROMPT $p$g" is in
// it: a filler command padded to fit, blanks around it trimmed off as DOSBox-X trims them.
std::string sectionOfSize(std::size_t size, const std::string &lineEnd) {
    // Two bytes are counted for the line end even when the configuration itself uses a lone LF,
    // because the size meant here is that of the batch file: 11 + 2 = 13.
    const std::size_t promptBytes = std::string("PROMPT $p$g\r\n").size();
    const std::string first = "mount c /home/me/dos";
    // What is left for the filler after the PROMPT line, the mount line and the filler's own line
    // end: for 4058 bytes, 4058 - 13 - 22 - 2 = 4021. The arithmetic is unsigned, so a size below
    // 41 would wrap round, here or in the subtraction of 4 below, and ask for a huge string.
    const std::size_t fillerLength = size - promptBytes - (first.size() + 2) - 2;
    // The 4 taken off is the length of "rem ". The three blanks before it and the two after the
    // last x are on purpose outside the sum: if they were counted, the section at the limit would
    // be refused.
    return "[autoexec]" + lineEnd + first + lineEnd + "   rem " +
           std::string(fillerLength - 4, 'x') + "  " + lineEnd;
}

// Both sides of the boundary are tried, so an error of one byte in either direction shows.
TEST(AutoexecSectionLimit, ASectionAtTheLimitTakesTheLineAndOneByteMoreIsRefused) {
    // The same sizes must hold for both kinds of line end: an LF file would come out smaller than
    // its batch file if its bytes were counted as they stand.
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        const std::string atLimit = sectionOfSize(dosprompt::autoexecSectionLimit, lineEnd);
        const auto fits = withPromptLine(atLimit, "PROMPT $p$g");
        ASSERT_TRUE(std::holds_alternative<std::string>(fits)) << shown(atLimit);
        // The filler is the section's last command and the file ends with it, so the new line is
        // simply appended.
        EXPECT_EQ(std::get<std::string>(fits), atLimit + "PROMPT $p$g" + lineEnd);

        // One more x in the filler: 22 + 4024 + 13 = 4059 bytes, one past the limit.
        const std::string past = sectionOfSize(dosprompt::autoexecSectionLimit + 1, lineEnd);
        const auto refused = withPromptLine(past, "PROMPT $p$g");
        ASSERT_TRUE(std::holds_alternative<AutoexecRefusal>(refused)) << shown(past);
        EXPECT_EQ(std::get<AutoexecRefusal>(refused), AutoexecRefusal::sectionFull);
    }
}

// DOSBox-X moves a first line "echo off" to the front as "@echo off", one byte longer.
TEST(AutoexecSectionLimit, AFirstEchoOffCountsAsDosboxXWritesIt) {
    const std::size_t limit = dosprompt::autoexecSectionLimit;
    // The first line counts as "@echo off", 9 bytes, plus 2 for its line end, then "c:" with 2 +
    // 2: 15 in all. Written with the @ already there, it gives the same 15, so the @ isn't added
    // twice.
    EXPECT_EQ(dosprompt::autoexecBatchSize({"echo off", "c:"}), 9u + 2 + 2 + 2);
    EXPECT_EQ(dosprompt::autoexecBatchSize({"@echo off", "c:"}), 9u + 2 + 2 + 2);
    // Here "echo off" isn't the first line and counts its own 8 bytes: 14 in all.
    EXPECT_EQ(dosprompt::autoexecBatchSize({"c:", "echo off"}), 2u + 2 + 8 + 2);
    // The 1 is the @ that "echo off" gains. With the limit at 4058 the filler is 4032 bytes, and
    // 11 + 4034 + 13 fills the limit exactly.
    const std::size_t filler = limit - (8 + 2) - (11 + 2) - 1 - 2;
    const std::string section = "[autoexec]\necho off\n" + std::string(filler, 'x') + "\n";
    EXPECT_TRUE(std::holds_alternative<std::string>(withPromptLine(section, "PROMPT $p$g")));
    // One byte more makes 4059. Leaving the @ out of the count would give 4058 and let this
    // section through.
    const std::string longer = "[autoexec]\necho off\n" + std::string(filler + 1, 'x') + "\n";
    EXPECT_TRUE(std::holds_alternative<AutoexecRefusal>(withPromptLine(longer, "PROMPT $p$g")));
}

// The other size tests build their sections from the constant and would follow it to a wrong
// value; this one holds it to the number itself, 4058.
TEST(AutoexecSectionLimit, LeavesRoomForDosboxXsOwnDefaultLine) {
    EXPECT_EQ(dosprompt::autoexecSectionLimit, 4096u - 37 - 1);
}

// The counterpart of EditCase for input that must give a reason instead of a file.
struct RefusalCase {
    const char *name;
    std::string configuration;
    std::string line;
    AutoexecRefusal refusal;
};

void PrintTo(const RefusalCase &c, std::ostream *out) {
    *out << c.name;
}

class AutoexecRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The exact reason is checked too, since a configuration could be turned down for the wrong one.
TEST_P(AutoexecRefusalTest, Refuses) {
    const RefusalCase &c = GetParam();
    const auto edited = withPromptLine(c.configuration, c.line);
    // The message reads the other alternative of the variant, which is there only when this check
    // fails; then it shows the file that should not have been made.
    ASSERT_TRUE(std::holds_alternative<AutoexecRefusal>(edited))
        << shown(std::get<std::string>(edited));
    EXPECT_EQ(std::get<AutoexecRefusal>(edited), c.refusal);
}

// The NUL case passes its length, 16, because a string built from the bare literal would stop at
// the NUL. The file that is too large is 11 bytes over and nearly all one comment, which the
// section's size leaves out, so its reason has to be notText and not sectionFull. A tab or form
// feed at the line's end is refused, unlike a blank, which can be written as $s. The last case has
// no section to fill: its line alone is 4065 bytes before its line end.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AutoexecRefusalTest,
    ::testing::Values(
        RefusalCase{"NulByte", std::string("[autoexec]\nc:\n\0\n", 16), "PROMPT $p$g",
                    AutoexecRefusal::notText},
        RefusalCase{"SavedBatchFile", "PROMPT $p$g\x1a" + std::string(116, '\0'), "PROMPT $p$g",
                    AutoexecRefusal::notText},
        RefusalCase{"TooLarge",
                    "[autoexec]\n" + std::string(dosprompt::largestConfigurationFile, '#'),
                    "PROMPT $p$g", AutoexecRefusal::notText},
        RefusalCase{"LineFeedInLine", "[autoexec]\n", "PROMPT a\nb", AutoexecRefusal::notOneLine},
        RefusalCase{"ReturnInLine", "[autoexec]\n", "PROMPT a\rb", AutoexecRefusal::notOneLine},
        RefusalCase{"EndsInTab", "[autoexec]\n", "PROMPT a\t", AutoexecRefusal::notOneLine},
        RefusalCase{"EndsInFormFeed", "[autoexec]\n", "PROMPT a\f", AutoexecRefusal::notOneLine},
        RefusalCase{"LineAloneTooLong", "",
                    "PROMPT " + std::string(dosprompt::autoexecSectionLimit, 'x'),
                    AutoexecRefusal::sectionFull}));

struct KeptCase {
    const char *line;
    const char *kept; // nullptr: dropped
};

// A line is trimmed at both ends, then dropped if it is empty or a comment. A marker such as
// "#DOSBOX-X:" is taken off and the rest trimmed again, so "#DOSBOX-X-ADV:  c:" gives "c:", and a
// marker with nothing after it is dropped like a blank line. "%PATH%" comes back as written, not
// expanded.
TEST(DosboxConfigReading, KeepsLinesAsDosboxXDoes) {
    const KeptCase cases[] = {
        {"", nullptr},
        {"  \t \r", nullptr},
        {"# comment", nullptr},
        {"   # indented comment", nullptr},
        {"  mount c /x \t\f\r", "mount c /x"},
        {"#DOSBOX-X:prompt $g", "prompt $g"},
        {"#DOSBOX-X-ADV:  c:", "c:"},
        {"#DOSBOX-X:", nullptr},
        {"%PATH%", "%PATH%"},
    };
    for (const KeptCase &c : cases) {
        const auto kept = dosprompt::keptText(c.line);
        if (c.kept == nullptr) {
            // *kept is read only if the check fails, and then it holds a value.
            EXPECT_FALSE(kept.has_value()) << '"' << c.line << "\" kept as \"" << *kept << '"';
        } else {
            ASSERT_TRUE(kept.has_value()) << '"' << c.line << "\" dropped";
            EXPECT_EQ(*kept, c.kept);
        }
    }
}

// The line ends are mixed on purpose: each line has to remember its own for the file to be put
// together again unchanged.
TEST(DosboxConfigReading, LinesKeepTheirOwnLineEnds) {
    const auto lines = dosprompt::configLines("a\r\nb\nc\r\r\nd");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].lineEnd, "\r\n");
    EXPECT_EQ(lines[1].text, "b");
    EXPECT_EQ(lines[1].lineEnd, "\n");
    // Only the CR right before the LF belongs to the line end; an earlier one stays in the text.
    EXPECT_EQ(lines[2].text, "c\r");
    // The start is an offset into the whole file with line ends counted: "a\r\n" is 3 bytes, "b\n"
    // 2 and "c\r\r\n" 4, so "d" starts at 9.
    EXPECT_EQ(lines[3].start, 9u);
    EXPECT_EQ(lines[3].lineEnd, "");
    EXPECT_EQ(dosprompt::lineEndOf(lines), "\r\n");
    // A text without a single line end falls back to LF.
    EXPECT_EQ(dosprompt::lineEndOf(dosprompt::configLines("x")), "\n");
}

} // namespace

// The last PROMPT line is the last one the DOS the line is for reads as setting the prompt: in
// DOSBox-X a "PROMPT /?" only shows PROMPT's help.
TEST(AutoexecEditDosTest, TheLastPromptLineIsTheChosenDosOne) {
    // Two lines that start with the word, with a command after them, so the two readings put the
    // new line in different places.
    const std::string section = "[autoexec]\nprompt $n\nprompt /?\nc:\n";
    const auto inDosboxX = withPromptLine(section, "PROMPT $p$g", dosprompt::dosBoxX);
    ASSERT_TRUE(std::holds_alternative<std::string>(inDosboxX));
    EXPECT_EQ(shown(std::get<std::string>(inDosboxX)),
              shown("[autoexec]\nprompt $n\nPROMPT $p$g\nprompt /?\nc:\n"));
    // MS-DOS takes "/?" as the prompt's text, so that line is the last one to set the prompt and
    // the new line has to come after it to win.
    const auto inMsDos = withPromptLine(section, "PROMPT $p$g", dosprompt::msDos);
    ASSERT_TRUE(std::holds_alternative<std::string>(inMsDos));
    EXPECT_EQ(shown(std::get<std::string>(inMsDos)),
              shown("[autoexec]\nprompt $n\nprompt /?\nPROMPT $p$g\nc:\n"));
}
