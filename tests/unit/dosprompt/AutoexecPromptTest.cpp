// The prompt in force after a DOSBox-X configuration's [autoexec] has run: its last PROMPT
// command, or one set by a batch file the section runs with CALL from a drive it mounts.
#include "dosprompt/AutoexecPrompt.hpp"
#include "FakeFileSystem.hpp"
#include "dosprompt/AutoexecRun.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using dosprompt::AutoexecStep;
using testing_support::bytesOf;
using testing_support::FakeFileSystem;

// A step as one line: "prompt TEXT", "call FOLDER DRIVE: NAME" or "not followed: REASON".
std::string described(const AutoexecStep &step) {
    // Which fields may be read depends on the kind: the prompt is dereferenced only for a prompt
    // step, the folder, drive and name belong to a call, and the reason to a call not followed.
    switch (step.kind) {
    case AutoexecStep::Kind::prompt:
        return "prompt " + step.prompt->text;
    case AutoexecStep::Kind::call:
        return "call " + step.folder + " " + step.drive + ": " + step.dosName;
    case AutoexecStep::Kind::unfollowedCall:
        return "not followed: " + step.reason;
    }
    // Reached only by a kind outside the three cases; the function needs a value to return there
    // too.
    return "?";
}

struct StepsCase {
    const char *name;
    // The test puts the header in front, so the text can go on to open other sections, as the last
    // case does.
    std::string section; // the lines after "[autoexec]"
    std::vector<std::string> steps;
};

void PrintTo(const StepsCase &c, std::ostream *out) {
    *out << c.name;
}

class AutoexecStepsTest : public ::testing::TestWithParam<StepsCase> {};

// The whole list is compared, so a step too many, one missing or two in the wrong order fails the
// case.
TEST_P(AutoexecStepsTest, FollowsTheSectionAsDosboxXRunsIt) {
    const StepsCase &c = GetParam();
    std::vector<std::string> steps;
    // "/home/me" is what "~" stands for: "mount d ~/games" has to give the folder
    // "/home/me/games".
    for (const AutoexecStep &step :
         dosprompt::autoexecSteps("[autoexec]\n" + c.section, "/home/me")) {
        steps.push_back(described(step));
    }
    EXPECT_EQ(steps, c.steps);
}

// The run starts on Z:, and a line such as "c:" changes the drive for calls that name none. The
// called name comes out in capitals, from the drive's root and with .BAT added if it has no
// extension: "call d:setp" gives D: and \SETP.BAT. After a "cd" only a name that starts with a
// backslash can still be placed, so "a.bat" is not followed while "\b.bat" is. If a drive is both
// unmounted and had its folder changed, the missing mount is the reason given.
INSTANTIATE_TEST_SUITE_P(
    Sections, AutoexecStepsTest,
    ::testing::Values(
        StepsCase{"PromptLines", "prompt $n$g\nc:\n@PROMPT $p$g\n", {"prompt $n$g", "prompt $p$g"}},
        StepsCase{"MountAndCall",
                  "mount c /home/me/dos\nc:\ncall autoexec.bat\n",
                  {"call /home/me/dos C: \\AUTOEXEC.BAT"}},
        StepsCase{"MountWithColonQuotesAndOptions",
                  "MOUNT C: \"/home/me/my dos\" -t dir -nl\nC:\n@call \\batch\\p.bat one two\n",
                  {"call /home/me/my dos C: \\BATCH\\P.BAT"}},
        StepsCase{
            "HomeFolder", "mount d ~/games\ncall d:setp\n", {"call /home/me/games D: \\SETP.BAT"}},
        StepsCase{"StillOnZ",
                  "mount c /x\ncall a.bat\n",
                  {"not followed: it runs from DOSBox-X's own drive Z:"}},
        StepsCase{"NotMounted",
                  "c:\ncall a.bat\n",
                  {"not followed: the section mounts no folder as drive C:"}},
        StepsCase{"RelativeFolder",
                  "mount c .\nc:\ncall a.bat\n",
                  {"not followed: drive C: is mounted from \".\", a folder relative to where "
                   "DOSBox-X starts"}},
        StepsCase{"Unmounted",
                  "mount c /x\nmount -u c\nc:\ncall a.bat\n",
                  {"not followed: the section unmounts drive C:"}},
        StepsCase{
            "FolderChanged",
            "mount c /x\nc:\ncd games\ncall a.bat\ncall \\b.bat\n",
            {"not followed: the section changes the folder of drive C:", "call /x C: \\B.BAT"}},
        StepsCase{"FolderChangedOnADriveNotMounted",
                  "cd c:\\games\nc:\ncall a.bat\n",
                  {"not followed: the section mounts no folder as drive C:"}},
        StepsCase{"NothingAfterExit", "prompt $g\nexit\nprompt $n\n", {"prompt $g"}},
        StepsCase{"CommentsAndOtherSectionsAreNotRun",
                  "# prompt $t\n[dos]\nprompt=$n\n[autoexec]\nprompt $d\n",
                  {"prompt $d"}}));

// The expected messages below spell this path out, so a change here has to be made there as well.
const std::string configurationPath = "/home/me/dosbox-x.conf";

class AutoexecPromptTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with these folders and
    // no configuration; the test of a missing file depends on that.
    AutoexecPromptTest() {
        fileSystem.addDirectory("/home");
        fileSystem.addDirectory("/home/me");
        fileSystem.addDirectory("/home/me/dos");
    }
    // Some tests call this more than once and count on the later text taking the place of the
    // earlier one.
    void configure(const std::string &text) {
        fileSystem.addFile(configurationPath, bytesOf(text));
    }
    std::variant<dosprompt::AutoexecPrompt, dosprompt::PromptFileProblem>
    load(const dosprompt::DosModel &dos = dosprompt::dosBoxX) {
        // The home folder matches the folders set up above, so "~/dos" in a configuration leads to
        // "/home/me/dos".
        return dosprompt::loadAutoexecPrompt(fileSystem, configurationPath, "/home/me", dos);
    }

    FakeFileSystem fileSystem;
};

// The call comes after the section's own "prompt $n$g" and so overrules it. "c:" makes C: the
// current drive, and "autoexec.bat" is looked up there as AUTOEXEC.BAT.
TEST_F(AutoexecPromptTest, TheCalledBatchFilesPromptIsInForce) {
    fileSystem.addFile("/home/me/dos/AUTOEXEC.BAT", bytesOf("PROMPT $e[32m$p$g\r\n\x1a"));
    configure("[autoexec]\nprompt $n$g\nmount c ~/dos\nc:\ncall autoexec.bat\n");
    const auto found = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(found))
        << std::get<dosprompt::PromptFileProblem>(found).message;
    const auto &prompt = std::get<dosprompt::AutoexecPrompt>(found);
    // Neither the line end nor the \x1a after it is part of the text.
    EXPECT_EQ(prompt.prompt.text, "$e[32m$p$g");
    EXPECT_EQ(prompt.notes,
              std::vector<std::string>{
                  "The prompt is set by \"\\AUTOEXEC.BAT\" on drive C: (\"/home/me/dos\"), which "
                  "[autoexec] runs with \"call autoexec.bat\"."});
    // The configuration and the called batch file are both opened during the load, and both have
    // to be closed by its end.
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

// The section's PROMPT lines, and those of the batch files it calls, are read as the DOS the
// line is for reads them: DOSBox-X skips only the one blank after the word and takes a "/?"
// for PROMPT's help, setting nothing; MS-DOS skips every blank and shows the "/?".
TEST_F(AutoexecPromptTest, TheLinesAreReadByTheChosenDosRules) {
    struct Case {
        const char *section;
        const char *calledFile;
        const dosprompt::DosModel *dos;
        const char *text;
    };
    // The cases come in pairs with the same input and only the DOS changed. With two blanks after
    // the word, DOSBox-X keeps the second, giving " $g", and MS-DOS gives "$g"; the last pair
    // shows the same for a line in a called file.
    for (const Case &c : {
             Case{"prompt  $g\n", "", &dosprompt::dosBoxX, " $g"},
             Case{"prompt  $g\n", "", &dosprompt::msDos, "$g"},
             Case{"prompt $n\nprompt /?\n", "", &dosprompt::dosBoxX, "$n"},
             Case{"prompt $n\nprompt /?\n", "", &dosprompt::msDos, "/?"},
             Case{"mount c ~/dos\nc:\ncall autoexec\n", "PROMPT  $p\r\n", &dosprompt::dosBoxX,
                  " $p"},
             Case{"mount c ~/dos\nc:\ncall autoexec\n", "PROMPT  $p\r\n", &dosprompt::msDos, "$p"},
         }) {
        // All rounds fail on the same source lines; the trace tells which section and which DOS it
        // was.
        SCOPED_TRACE(std::string(c.section) + " in " + std::string(c.dos->title));
        // Written in each round, even if empty, so that no batch file is left over from the round
        // before.
        fileSystem.addFile("/home/me/dos/AUTOEXEC.BAT", bytesOf(c.calledFile));
        configure(std::string("[autoexec]\n") + c.section);
        const auto found = load(*c.dos);
        ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(found))
            << std::get<dosprompt::PromptFileProblem>(found).message;
        EXPECT_EQ(std::get<dosprompt::AutoexecPrompt>(found).prompt.text, c.text);
    }
}

// Both calls run before the last PROMPT line, so neither can matter: the batch file's $t is
// overruled, and the call on D:, which is not mounted, isn't even mentioned in the notes.
TEST_F(AutoexecPromptTest, ALaterPromptLineWinsOverTheCall) {
    fileSystem.addFile("/home/me/dos/AUTOEXEC.BAT", bytesOf("PROMPT $t\r\n"));
    configure("[autoexec]\r\nmount c /home/me/dos\r\nc:\r\ncall d:\\x.bat\r\ncall autoexec\r\n"
              "PROMPT $p$g\r\n");
    const auto found = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(found))
        << std::get<dosprompt::PromptFileProblem>(found).message;
    const auto &prompt = std::get<dosprompt::AutoexecPrompt>(found);
    // line is the whole command as it stands in the file; text, checked in other tests, is only
    // what follows the word.
    EXPECT_EQ(prompt.prompt.line, "PROMPT $p$g");
    EXPECT_TRUE(prompt.notes.empty());
}

// Two ways for a call to fail, both after the PROMPT line, where they could have changed the
// prompt: C: is never mounted, while D: is mounted but has no such file. The prompt is still
// found, and the notes follow the order of the section.
TEST_F(AutoexecPromptTest, ACallNotFollowedAfterThePromptIsSaid) {
    configure("[autoexec]\nprompt $p$g\nc:\ncall setp.bat\nmount d /home/me/dos\ncall d:none\n");
    const auto found = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(found))
        << std::get<dosprompt::PromptFileProblem>(found).message;
    const auto &prompt = std::get<dosprompt::AutoexecPrompt>(found);
    EXPECT_EQ(prompt.prompt.text, "$p$g");
    // Has to be an ASSERT: the lines below index both notes.
    ASSERT_EQ(prompt.notes.size(), 2u);
    EXPECT_EQ(prompt.notes[0], "\"call setp.bat\" in [autoexec] is not followed: the section "
                               "mounts no folder as drive C:.");
    // Only the beginning is compared, which leaves the wording of the file error after it open.
    EXPECT_TRUE(prompt.notes[1].starts_with("\"call d:none\" in [autoexec]: \"\\NONE.BAT\""))
        << prompt.notes[1];
}

// With no prompt to return there are no notes to carry the reason, so the problem's message has to
// name the call itself.
TEST_F(AutoexecPromptTest, NoPromptLineIsAProblemThatNamesTheCallsNotFollowed) {
    configure("[autoexec]\nmount c .\nc:\ncall autoexec\n");
    const auto found = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::PromptFileProblem>(found));
    EXPECT_EQ(std::get<dosprompt::PromptFileProblem>(found).message,
              "\"/home/me/dosbox-x.conf\" has no PROMPT line in [autoexec]; \"call autoexec\" in "
              "[autoexec] is not followed: drive C: is mounted from \".\", a folder relative to "
              "where DOSBox-X starts");
}

TEST_F(AutoexecPromptTest, AnAnsiDriverTurnedOffIsSaid) {
    // The setting is given twice, and the later one counts, although it stands after [autoexec]
    // and in other case. The quotes around the value are dropped, and the note repeats it as
    // written: Off.
    configure("[dos]\nansi.sys = true\n[autoexec]\nprompt $e[32m$p$g\n[DOS]\nANSI.SYS= \"Off\"\n");
    const auto found = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(found));
    EXPECT_EQ(std::get<dosprompt::AutoexecPrompt>(found).notes,
              std::vector<std::string>{"[dos] of \"/home/me/dosbox-x.conf\" sets ansi.sys=Off: "
                                       "DOSBox-X carries out none of the prompt's $e sequences."});
    // Now the later value turns the driver on, and with a prompt that has no $e there is nothing
    // to note.
    configure("[dos]\nansi.sys=false\nansi.sys=1\n[autoexec]\nprompt $p$g\n");
    const auto on = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::AutoexecPrompt>(on));
    EXPECT_TRUE(std::get<dosprompt::AutoexecPrompt>(on).notes.empty());
}

TEST_F(AutoexecPromptTest, MissingAndBinaryFilesAreProblems) {
    // Nothing has been configured yet, so the path does not exist; the flag tells this apart from
    // a file that is there but can't be used.
    const auto missing = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::PromptFileProblem>(missing));
    EXPECT_TRUE(std::get<dosprompt::PromptFileProblem>(missing).noSuchFile);
    // The length is given so that the NUL is kept: 11 bytes of header, 10 of the prompt line and
    // the NUL make 22.
    configure(std::string("[autoexec]\nprompt $g\n\0", 22));
    const auto binary = load();
    ASSERT_TRUE(std::holds_alternative<dosprompt::PromptFileProblem>(binary));
    EXPECT_EQ(std::get<dosprompt::PromptFileProblem>(binary).message,
              "\"/home/me/dosbox-x.conf\" is no DOSBox-X configuration: it holds a NUL byte or is "
              "larger than 4 MB");
}

} // namespace
