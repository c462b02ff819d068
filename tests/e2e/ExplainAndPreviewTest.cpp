/*
 * Checks how the program reads a PROMPT line back from a batch file and what it makes of it. For
 * --explain the program runs as a plain process, and its status and output streams are compared
 * with the expected text; for --preview it runs in a terminal session, and the drawn screen is
 * compared. The files go into a temporary folder or the session's own before the program starts,
 * since it reads them from there. The SavedFileTest cases close the circle: the designer saves a
 * prompt, and these modes then read its file. The --drive cases cover the choice of the folder
 * that stands for C:.
 */
#include "../support/TemporaryDirectory.hpp"
#include "FileBytes.hpp"
#include "ProgramRun.hpp"
#include "ProgramScreens.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using e2e::describeScreen;
using e2e::ProgramRun;
using e2e::runProgram;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
using testing_support::TemporaryDirectory;
using testing_support::writeFile;

// Holds two PROMPT lines, of which the later one counts: a result showing $n$g would mean that
// reading stopped too early. The last byte, 1A hex, is the DOS end-of-file mark.
const std::string autoexec = "@ECHO OFF\r\nPROMPT $n$g\r\nPATH C:\\DOS\r\n"
                             "PROMPT $e[32;40m$P$G\r\n\x1a";

TEST(ExplainModeTest, PrintsTheLineAndEachPartThroughAPipe) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "AUTOEXEC.BAT", autoexec);
    const ProgramRun run = runProgram({"--drive", drive.path().string(), "--explain"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    // The codes keep the case they have in the file. Their column is as wide as the longest one,
    // here the nine characters of "$e[32;40m", plus two spaces, so $P is followed by nine spaces.
    EXPECT_EQ(run.standardOutput, "PROMPT $e[32;40m$P$G\n"
                                  "$e[32;40m  Green foreground, Black background\n"
                                  "$P         Print path\n"
                                  "$G         Print >\n");
}

// "--drive a/link/.." is where the system takes it, the parent of the link's target: its
// AUTOEXEC.BAT is the one explained, not the one in "a".
TEST(ExplainModeTest, ADriveThroughALinkAndDotDotIsWhereTheSystemTakesIt) {
    TemporaryDirectory scratch;
    std::filesystem::create_directories(scratch.path() / "a");
    std::filesystem::create_directories(scratch.path() / "b" / "c");
    std::filesystem::create_directory_symlink(scratch.path() / "b" / "c",
                                              scratch.path() / "a" / "link");
    // The two files hold different prompts, so the output tells which was read. Shortened as mere
    // text, "a/link/.." would be "a" and give $n$g; followed through the link it is "b" and gives
    // $p$g.
    writeFile(scratch.path() / "a" / "AUTOEXEC.BAT", "PROMPT $n$g\r\n\x1a");
    writeFile(scratch.path() / "b" / "AUTOEXEC.BAT", "PROMPT $p$g\r\n\x1a");
    const ProgramRun run =
        runProgram({"--drive", (scratch.path() / "a" / "link" / "..").string(), "--explain"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput, "PROMPT $p$g\n"
                                  "$p  Print path\n"
                                  "$g  Print >\n");
}

TEST(ExplainModeTest, ReadsANamedFileByItsDosName) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "Batch" / "prompt.bat", "prompt Hi$_$p$g\r\n");
    // Both the folder and the file are named in another case than on the host, "Batch" and
    // "prompt.bat", and must still be found. The option order is turned round as well: --drive
    // comes last and still applies to the name before it.
    const ProgramRun run =
        runProgram({"--explain", "c:\\batch\\PROMPT.BAT", "--drive", drive.path().string()});
    EXPECT_EQ(run.status, 0);
    // Plain text is shown in quotes, which count towards the column's width: "Hi" with its quotes
    // takes four characters, so each two-character code is followed by four spaces.
    EXPECT_EQ(run.standardOutput, "prompt Hi$_$p$g\n"
                                  "\"Hi\"  Text\n"
                                  "$_    CR+LF (carriage return)\n"
                                  "$p    Print path\n"
                                  "$g    Print >\n");
}

TEST(ExplainModeTest, SaysWhereDosCutsALongerLine) {
    TemporaryDirectory drive;
    std::string text;
    std::string parts;
    for (int part = 0; part < 60; ++part) {
        text += "$g";
        parts += "$g  Print >\n";
    }
    // "PROMPT " has 7 characters and sixty "$g" have 120, which makes exactly 127. The "$n" added
    // here is therefore characters 128 and 129, and the cut falls between two codes and not inside
    // one.
    text += "$n";
    parts += "$n  Print default drive\n";
    writeFile(drive.path() / "AUTOEXEC.BAT", "PROMPT " + text + "\r\n");
    const ProgramRun run = runProgram({"--drive", drive.path().string(), "--explain"});
    EXPECT_EQ(run.status, 0);
    // The cut does not shorten the explanation: every part is listed, "$n" included, and the
    // warning follows after them.
    EXPECT_EQ(run.standardOutput,
              "PROMPT " + text + "\n" + parts +
                  "Too long for DOS: the line has 129 characters. DOS 6.22 keeps the first 127 "
                  "of a batch-file line and cuts this one after character 127, between "
                  "\"$g$g$g$g$g$g\" and \"$n\". DOSBox-X keeps 4094 characters: all of it.\n");
}

// A DOSBox-X configuration's [autoexec] is read as DOSBox-X reads it, unless --dos names
// another DOS, before or after --conf.
TEST(ExplainModeTest, WithConfReadsAsDosboxXUnlessDosSaysOtherwise) {
    TemporaryDirectory scratch;
    const std::string configuration = (scratch.path() / "dosbox-x.conf").string();
    writeFile(configuration, "[autoexec]\nprompt  $h$g\n");
    // Read as DOSBox-X does, only the first of the two spaces after "prompt" separates, and the
    // second belongs to the prompt as text. That text with its quotes is three characters wide, so
    // the note on MS-DOS is indented by five.
    const std::string inDosboxX = "prompt  $h$g\n"
                                  "\" \"  Text\n"
                                  "$h   Backspace, over the previous character without erasing it\n"
                                  "     (in MS-DOS 6.22: Erase previous character)\n"
                                  "$g   Print >\n";
    // Read as MS-DOS does, both spaces are skipped, so no text part is left. The meaning of $h
    // changes too, and the note now names the other two systems.
    const std::string inMsDos =
        "prompt  $h$g\n"
        "$h  Erase previous character\n"
        "    (in DOSBox-X: Backspace, over the previous character without erasing it; in "
        "FreeDOS: Backspace, over the previous character without erasing it)\n"
        "$g  Print >\n";
    // The first two cases show that naming dosbox-x gives the same as --conf alone. The last two
    // put --dos msdos on either side of --conf: an option that simply overwrote the earlier one
    // would pass only one of them.
    for (const auto &[arguments, expected] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--explain", "--conf", configuration}, inDosboxX},
             {{"--conf", configuration, "--dos", "dosbox-x", "--explain"}, inDosboxX},
             {{"--dos", "msdos", "--conf", configuration, "--explain"}, inMsDos},
             {{"--conf", configuration, "--explain", "--dos", "msdos"}, inMsDos}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 0) << run.standardError;
        EXPECT_EQ(run.standardOutput, expected) << arguments.front() << " " << arguments.back();
    }
}

// A name with a "/" is a path on the host, read as it is named, links and all.
TEST(ExplainModeTest, ReadsAHostPath) {
    TemporaryDirectory scratch;
    writeFile(scratch.path() / "elsewhere" / "my prompt.bat", "prompt $t$g\r\n");
    std::filesystem::create_symlink(scratch.path() / "elsewhere" / "my prompt.bat",
                                    scratch.path() / "link.bat");
    const std::string expected = "prompt $t$g\n"
                                 "$t  Print time\n"
                                 "$g  Print >\n";
    const ProgramRun absolute =
        runProgram({"--explain", (scratch.path() / "elsewhere" / "my prompt.bat").string()});
    EXPECT_EQ(absolute.status, 0) << absolute.standardError;
    EXPECT_EQ(absolute.standardOutput, expected);
    // The link is given as a host path, so it is followed even though it lies on the drive named
    // by --drive. A link given by its DOS name is refused, as the ALinkInsideTheDrive case shows.
    const ProgramRun throughALink = runProgram(
        {"--drive", scratch.path().string(), "--explain", (scratch.path() / "link.bat").string()});
    EXPECT_EQ(throughALink.status, 0) << throughALink.standardError;
    EXPECT_EQ(throughALink.standardOutput, expected);

    // A relative host path counts from the folder the program is started in, so the run gets the
    // scratch folder as its working directory.
    e2e::RunOptions inTheScratchFolder;
    inTheScratchFolder.directory = scratch.path();
    const ProgramRun relative =
        runProgram({"--explain", "elsewhere/my prompt.bat"}, inTheScratchFolder);
    EXPECT_EQ(relative.status, 0) << relative.standardError;
    EXPECT_EQ(relative.standardOutput, expected);
}

TEST(ExplainModeTest, TheDriveIsTheStartDirectoryWithoutTheOption) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "autoexec.bat", "PROMPT\r\n");
    // Without --drive the working directory stands for C:, and the lower-case "autoexec.bat" in it
    // is found as \AUTOEXEC.BAT.
    e2e::RunOptions inTheDrive;
    inTheDrive.directory = drive.path();
    const ProgramRun run = runProgram({"--explain"}, inTheDrive);
    EXPECT_EQ(run.status, 0);
    // PROMPT alone brings back DOS's default.
    EXPECT_EQ(run.standardOutput, "PROMPT\n$P  Print path\n$G  Print >\n");
}

// DOS holds no more than a line of a batch file at a time, and neither does the program: a
// file far larger than the memory it may use is read to its end.
TEST(ExplainModeTest, AFileLargerThanTheProgramsMemoryIsReadToItsEnd) {
    TemporaryDirectory drive;
    const std::filesystem::path file = drive.path() / "AUTOEXEC.BAT";
    // The second line is left open after "REM ", so that everything up to the next line end
    // belongs to one enormous remark.
    writeFile(file, "PROMPT $p$g\r\nREM ");
    constexpr std::uintmax_t hole = 1ULL << 30;
    // Growing the file fills the new part with zero bytes, 1 GiB of them, which file systems with
    // sparse files need not store. The reader meets them all as part of the REM line and must not
    // take them for the end.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) + hole);
    std::ofstream(file, std::ios::binary | std::ios::app) << "\r\nPROMPT $n$g\r\n";
    // 262144 KiB are 256 MiB, a quarter of the hole, so the program cannot hold the file or that
    // one line in memory.
    constexpr const char *memoryLimitKiB = "262144";
    // The first argument after the script becomes $0, here the limit, and the rest become "$@",
    // here the command. With && the program does not start if the limit could not be set, and exec
    // puts it in the shell's place with the limit still in force.
    const ProgramRun run =
        e2e::runCommand({"sh", "-c", "ulimit -v $0 && exec \"$@\"", memoryLimitKiB,
                         PROMPT_DESIGNER_BINARY, "--drive", drive.path().string(), "--explain"});
    EXPECT_EQ(run.status, 0) << run.standardError;
    // Only the PROMPT line after the hole gives $n$g; the one before it would give $p$g.
    EXPECT_EQ(run.standardOutput, "PROMPT $n$g\n"
                                  "$n  Print default drive\n"
                                  "$g  Print >\n");
}

struct ModeProblem {
    const char *name;
    std::vector<std::string> arguments; // after --drive DIR
    // The text between "prompt-designer: " and the line end. Standard error must hold nothing
    // else.
    std::string message;
};

void PrintTo(const ModeProblem &problem, std::ostream *out) {
    *out << problem.name;
}

class ModeProblemTest : public ::testing::TestWithParam<ModeProblem> {};

// Every case gets the same drive with all the files below, and its arguments pick the one that
// causes the problem. Standard output must stay empty, so that a pipe never receives part of an
// explanation.
TEST_P(ModeProblemTest, OneLineOnStandardErrorAndStatusOne) {
    TemporaryDirectory drive;
    // The word PROMPT is there, but inside a remark, so the file still counts as having no PROMPT
    // line.
    writeFile(drive.path() / "NOPROMPT.BAT", "@ECHO OFF\r\nREM PROMPT $g\r\n");
    // The empty file is there for its folder, DOS, which the ADirectory case names.
    writeFile(drive.path() / "DOS" / "README.TXT", "");
    // Opening a FIFO for reading normally blocks until someone writes, and nobody does here. The
    // program has to report it without getting stuck.
    ASSERT_EQ(::mkfifo((drive.path() / "PIPE.BAT").c_str(), 0600), 0);
    std::filesystem::create_symlink("/etc/passwd", drive.path() / "OUT.BAT");
    std::filesystem::create_symlink("/etc", drive.path() / "ETC");
    std::filesystem::create_symlink("gone", drive.path() / "GONE.BAT");
    std::filesystem::create_symlink("NOPROMPT.BAT", drive.path() / "ALIAS.BAT");
    std::vector<std::string> arguments{"--drive", drive.path().string()};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ProgramRun run = runProgram(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "prompt-designer: " + GetParam().message + "\n");
}

// A name without "/" is a DOS name, and where the message mentions a place it is drive C:; a name
// with "/" is a host path, and the drive is left out. Links come in four kinds: out of the drive,
// inside it, to nothing, and as a folder on the way to the file. In the C1 case the control
// character 9B hex comes once as UTF-8 and once as a bare byte, and both are shown as "M-^[".
INSTANTIATE_TEST_SUITE_P(
    Problems, ModeProblemTest,
    ::testing::Values(
        ModeProblem{"NoAutoexec", {"--explain"}, "\"\\AUTOEXEC.BAT\": no such file on drive C:"},
        ModeProblem{
            "NoPromptLine", {"--explain", "noprompt.bat"}, "\"noprompt.bat\" has no PROMPT line"},
        ModeProblem{
            "BadName", {"--explain", "A*B.BAT"}, "\"A*B.BAT\" is not a usable DOS file name"},
        ModeProblem{"DeviceName", {"--preview", "CON"}, "\"CON\" is not a usable DOS file name"},
        ModeProblem{"OtherDrive",
                    {"--explain", "D:\\AUTOEXEC.BAT"},
                    "\"D:\\AUTOEXEC.BAT\" is on a drive that is not ready: the drive is C:"},
        ModeProblem{"ADirectory", {"--preview", "dos"}, "\"dos\" is a directory, not a file"},
        ModeProblem{"AFifo", {"--explain", "pipe.bat"}, "\"pipe.bat\" is a FIFO, not a file"},
        ModeProblem{"ALinkOutOfTheDrive",
                    {"--explain", "OUT.BAT"},
                    "\"OUT.BAT\" is a link that leads outside drive C:"},
        ModeProblem{"ALinkInsideTheDrive",
                    {"--explain", "ALIAS.BAT"},
                    "\"ALIAS.BAT\" is a link, and links on drive C: are not followed"},
        ModeProblem{"ALinkToNothing",
                    {"--explain", "GONE.BAT"},
                    "\"GONE.BAT\" is a link that leads nowhere"},
        ModeProblem{"ADirectoryLinkOutOfTheDrive",
                    {"--explain", "\\ETC\\PASSWD"},
                    "\"\\ETC\\PASSWD\" leads outside drive C: through a link"},
        ModeProblem{
            "AHostDevice", {"--explain", "/dev/null"}, "\"/dev/null\" is a device, not a file"},
        ModeProblem{"AHostDirectory", {"--preview", "/"}, "\"/\" is a directory, not a file"},
        ModeProblem{"C1ControlsInAHostPath",
                    {"--explain", "/nonexistent/\xc2\x9b"
                                  "2J\x9b"
                                  "0m.bat"},
                    "\"/nonexistent/M-^[2JM-^[0m.bat\": no such file"},
        ModeProblem{"AMissingHostFile",
                    {"--explain", "/nonexistent/AUTOEXEC.BAT"},
                    "\"/nonexistent/AUTOEXEC.BAT\": no such file"},
        ModeProblem{"MissingDirectoryOnTheWay",
                    {"--explain", "\\GAMES\\X.BAT"},
                    "\"\\GAMES\\X.BAT\": no such file on drive C:"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DriveOptionTest, ADirectoryThatCannotBeTheDriveIsStatusTwo) {
    TemporaryDirectory scratch;
    writeFile(scratch.path() / "file", "");
    // The second name ends in an accented letter in UTF-8, which the message must repeat
    // unchanged; only control characters are escaped, as the next test shows.
    for (const auto &[directory, problem] : std::vector<std::pair<std::string, std::string>>{
             {(scratch.path() / "gone").string(), "no such directory"},
             {(scratch.path() / "gon\xc3\xa9").string(), "no such directory"},
             {(scratch.path() / "file").string(), "not a directory"}}) {
        // An empty mode starts the designer. There is no terminal here, and --preview alone would
        // end with status 1 for that, so its status 2 shows that the folder is checked first. The
        // first element names its type because the type of the whole list is deduced from it.
        for (const std::vector<std::string> &mode :
             {std::vector<std::string>{}, {"--explain"}, {"--preview"}}) {
            std::vector<std::string> arguments{"--drive", directory};
            arguments.insert(arguments.end(), mode.begin(), mode.end());
            const ProgramRun run = runProgram(arguments);
            EXPECT_EQ(run.status, 2) << directory;
            EXPECT_EQ(run.standardError,
                      "prompt-designer: --drive \"" + directory + "\": " + problem + "\n");
        }
    }
}

TEST(DriveOptionTest, ControlCharactersOfTheDirectoryAreShownEscaped) {
    // The literal is split after each \x9b because a hex escape takes in every hex digit that
    // follows, and the "2" or "0" would become part of it. Shown escaped, 1B is "^[" and 9B, which
    // is 80 hex more, is "M-^[".
    const ProgramRun run = runProgram({"--drive",
                                       "/nonexistent/\x1b[2J\xc2\x9b"
                                       "2J\x9b"
                                       "0m",
                                       "--explain"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardError,
              "prompt-designer: --drive \"/nonexistent/^[[2JM-^[2JM-^[0m\": no such directory\n");
}

TEST(DriveOptionTest, WithoutItsDirectoryIsAUsageError) {
    // In the second case an option follows where the folder should be, and it must not be taken
    // for a folder called "--explain".
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"--drive"}, {"--drive", "--explain"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 2);
        // Only the beginning is compared, as the rest of the usage text follows it.
        EXPECT_TRUE(run.standardError.starts_with(
            "prompt-designer: option \"--drive\" needs a directory\nUsage: "))
            << run.standardError;
    }
}

TEST(DriveOptionTest, TheDesignerSavesOnTheNamedDrive) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "AUTOEXEC.BAT", "@ECHO OFF\r\n");
    SessionOptions options;
    // The session has a folder of its own, where the program would save without the option. Here
    // the drive is a different one, so the two can be told apart at the end.
    options.arguments = {"--drive", drive.path().string()};
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    session.typeText("T");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+"));
    session.typeText("X");
    ASSERT_TRUE(session.waitFor(e2e::saveQuestionShown)) << describeScreen(session.screen());
    session.typeText("a");
    ASSERT_TRUE(session.waitFor(e2e::closingScreenShown)) << describeScreen(session.screen());
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
    const std::string saved = fileBytes(drive.path() / "AUTOEXEC.BAT");
    EXPECT_TRUE(saved.starts_with("@ECHO OFF\r\n")) << saved;
    // Only Print path was chosen, so the line is "PROMPT $p" with the end-of-file byte directly
    // after it.
    EXPECT_NE(saved.find("PROMPT $p\x1a"), std::string::npos) << saved;
    EXPECT_FALSE(std::filesystem::exists(session.directory() / "AUTOEXEC.BAT"));
}

// Print path and Print > ($p$g) typed ahead with X: the save question. What was chosen shows
// in the file saved.
bool choosePathAndGreaterThanAndSave(TerminalSession &session) {
    session.typeText("ToX");
    return session.waitFor(e2e::saveQuestionShown);
}

// From the save question to the program's end by way of the closing screen.
bool finishSaving(TerminalSession &session) {
    // Returns early without typing anything, so that the caller's failure message shows the screen
    // on which the program stopped.
    if (!session.waitFor(e2e::closingScreenShown)) {
        return false;
    }
    session.typeText("q");
    // An exit that did not come in time is an empty optional, which is not equal to 0 and so
    // counts as a failure.
    return session.waitForExit() == 0;
}

// The designer's own files end their line with the end-of-file byte, then zeros or older
// bytes up to the end of the record: both modes stop at that byte.
TEST(SavedFileTest, ExplainAndPreviewShowWhatTheDesignerSavedInANewFile) {
    TerminalSession designer;
    e2e::startAndWaitForStartScreen(designer);
    ASSERT_TRUE(choosePathAndGreaterThanAndSave(designer)) << describeScreen(designer.screen());
    designer.typeText("P");
    ASSERT_TRUE(designer.waitForText(25, 1, "Enter file name -> "))
        << describeScreen(designer.screen());
    designer.typeText("saved.bat");
    designer.pressKey(e2e::Key::enter);
    ASSERT_TRUE(finishSaving(designer)) << describeScreen(designer.screen());
    // The file is one record of 128 bytes: 11 characters of the line, the end-of-file byte and 116
    // zeros. The name typed in lower case is in capitals on the disk.
    ASSERT_EQ(fileBytes(designer.directory() / "SAVED.BAT"),
              std::string("PROMPT $p$g\x1a") + std::string(116, '\0'));

    const ProgramRun run =
        runProgram({"--drive", designer.directory().string(), "--explain", "saved.bat"});
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, "PROMPT $p$g\n"
                                  "$p  Print path\n"
                                  "$g  Print >\n");

    SessionOptions options;
    // The preview runs in a second session with its own folder, so the designer's folder has to be
    // named as the drive.
    options.arguments = {"--drive", designer.directory().string(), "--preview", "SAVED.BAT"};
    TerminalSession preview(options);
    preview.startProgram();
    // The preview shows the prompt three times, each on its own row, and leaves the cursor behind
    // the last. "C:\>" takes four columns, which puts the cursor in column 5.
    EXPECT_TRUE(preview.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == "C:\\>" && shown.trimmed(2) == "C:\\>" &&
               shown.trimmed(3) == "C:\\>" && shown.trimmed(4).empty() && shown.cursorRow == 3 &&
               shown.cursorColumn == 5;
    })) << describeScreen(preview.screen());
    preview.typeText("x");
    EXPECT_EQ(preview.waitForExit(), 0);
}

// DOS 6.22 runs only the first 127 characters of a batch-file line: of 61 "$g" after
// "PROMPT ", 60 are shown.
TEST(PreviewModeTest, ShowsALongerLineAsDosCutsIt) {
    SessionOptions options;
    options.arguments = {"--preview", "LONG.BAT"};
    TerminalSession session(options);
    std::string codes;
    for (int i = 0; i < 61; ++i) {
        codes += "$g";
    }
    // The folder is known from the session, so the file is written after the session is made but
    // before the program is started in it.
    writeFile(session.directory() / "LONG.BAT", "PROMPT " + codes + "\r\n");
    session.startProgram();
    // Sixty characters fit in one row, so each of the three prompts fills exactly one. A 61st ">"
    // would show that the line had not been cut.
    const std::string sixty(60, '>');
    EXPECT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == sixty && shown.trimmed(2) == sixty &&
               shown.trimmed(3) == sixty && shown.trimmed(4).empty();
    })) << describeScreen(session.screen());
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(SavedFileTest, ExplainShowsTheLineAppendedToAnAutoexec) {
    TerminalSession designer;
    // A file of more than one record, its last line without a line end or end-of-file byte.
    std::string before = "@ECHO OFF\r\nPROMPT $n$g\r\n";
    // Records have 128 bytes, so at 200 bytes or more the old end lies beyond the first record.
    while (before.size() < 200) {
        before += "REM a line that changes nothing\r\n";
    }
    before += "PATH C:\\DOS";
    writeFile(designer.directory() / "AUTOEXEC.BAT", before);
    e2e::startAndWaitForStartScreen(designer);
    ASSERT_TRUE(choosePathAndGreaterThanAndSave(designer)) << describeScreen(designer.screen());
    designer.typeText("a");
    ASSERT_TRUE(finishSaving(designer)) << describeScreen(designer.screen());
    const std::string saved = fileBytes(designer.directory() / "AUTOEXEC.BAT");
    // Everything that was in the file must still stand at its start. The contents are printed
    // through GoogleTest, which makes the end-of-file byte and the zeros readable.
    ASSERT_TRUE(saved.starts_with(before) && saved.find("PROMPT $p$g\x1a\0") != std::string::npos)
        << testing::PrintToString(saved);

    const ProgramRun run = runProgram({"--drive", designer.directory().string(), "--explain"});
    EXPECT_EQ(run.status, 0) << run.standardError;
    // The appended line wins over the earlier $n$g. It is found at all only because it starts a
    // line of its own, although "PATH C:\DOS" before it had no line end.
    EXPECT_EQ(run.standardOutput, "PROMPT $p$g\n"
                                  "$p  Print path\n"
                                  "$g  Print >\n");
}

TEST(PreviewModeTest, NeedsATerminal) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "AUTOEXEC.BAT", autoexec);
    // The program's output is not a terminal in this run. That is status 1, as for a file that
    // cannot be read, while a wrong option or folder gives 2.
    const ProgramRun run = runProgram({"--drive", drive.path().string(), "--preview"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_TRUE(run.standardError.find("needs a terminal") != std::string::npos);
}

// Prompts whose screens hold no time, so that the preview is the same at every run, and the
// screen each shows.
struct PreviewCase {
    std::string prompt;
    // Names the file with the expected screen, and gives the test its name as well.
    std::string expectedFile;
};

void PrintTo(const PreviewCase &c, std::ostream *out) {
    *out << c.expectedFile;
}

class PreviewModeTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewModeTest, DrawsTheDosScreenCellForCellUntilAKey) {
    SessionOptions options;
    options.arguments = {"--preview", "PROMPT.BAT"};
    TerminalSession session(options);
    writeFile(session.directory() / "PROMPT.BAT", "PROMPT " + GetParam().prompt + "\r\n");
    const std::string expected = e2e::expectedScreen(GetParam().expectedFile);
    session.startProgram();
    // The expected file has the form that describeScreen writes, so one comparison of text covers
    // the whole screen. It is repeated until it holds, because the screen may be caught half
    // drawn.
    EXPECT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return describeScreen(shown) == expected;
    })) << describeScreen(session.screen());
    EXPECT_EQ(session.screen().cursorShape, e2e::CursorShape::underline);
    // The finished preview must stay until a key comes; a program that drew and ended at once
    // would fail here.
    EXPECT_TRUE(session.running());
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
}

// The second prompt saves the cursor, paints a bar in row 1 and returns before it shows the path.
// The fourth clears the screen and writes in row 25, the last one, where the prompts that follow
// have no row left below.
INSTANTIATE_TEST_SUITE_P(
    Prompts, PreviewModeTest,
    ::testing::Values(
        PreviewCase{"$e[32;40m$P$G", "preview-green-path.txt"},
        PreviewCase{"$e[s$e[1;1H$e[1;33;44m$e[K Menu $e[u$e[0m$p$g", "preview-menu-bar.txt"},
        PreviewCase{"$e[1;37;41m$n$q$b$l$h$$$_$e[5m$v$e[0m > ", "preview-codes-blink.txt"},
        PreviewCase{"$e[44m$e[2J$e[25;1HLast row$g", "preview-last-row.txt"},
        PreviewCase{"\xc9\xcd\xbb$e[1;30m\xb0\xb1\xb2\xdb$e[0m$g", "preview-code-page-glyphs.txt"}),
    [](const auto &info) {
        // Takes the file name up to its dot and drops the hyphens, which GoogleTest does not allow
        // in a name: "preview-menu-bar.txt" becomes "previewmenubar".
        const std::string &file = info.param.expectedFile;
        std::string name;
        for (const char character : file.substr(0, file.find('.'))) {
            if (character != '-') {
                name += character;
            }
        }
        return name;
    });

TEST(PreviewWindowTest, CentredInALargerWindowAndAskedForInASmallerOne) {
    SessionOptions options;
    // The DOS screen is 25 rows by 80 columns. In 31 by 100 that leaves 3 rows above and 10
    // columns to the left, so it starts at row 4, column 11, where the description below begins.
    options.rows = 31;
    options.columns = 100;
    options.arguments = {"--preview"};
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", autoexec);
    const std::string expected = e2e::expectedScreen("preview-green-path.txt");
    session.startProgram();
    EXPECT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return describeScreen(shown, 4, 11) == expected;
    })) << describeScreen(session.screen(), 4, 11);
    // Too small both ways. The program must not end but ask for room, and draw the same screen
    // again once the window is large enough.
    session.resize(20, 70);
    EXPECT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.contains("Please enlarge the window to 80 by 25");
    })) << describeScreen(session.screen());
    // Exactly the size of the DOS screen, so there is no margin and the description starts at the
    // first cell again.
    session.resize(25, 80);
    EXPECT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return describeScreen(shown) == expected;
    })) << describeScreen(session.screen());
    session.pressKey(e2e::Key::enter);
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(PreviewWindowTest, ASignalEndsItAndPutsTheTerminalBack) {
    SessionOptions options;
    options.arguments = {"--preview"};
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", autoexec);
    // Taken before the program starts, as this is the screen that must be back at the end.
    const ScreenSnapshot before = session.screen();
    session.startProgram();
    ASSERT_TRUE(session.waitForText(1, 1, "C:\\>")) << describeScreen(session.screen());
    session.sendSignal(SIGTERM);
    EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    // The whole screen has to be the same, so the preview, unlike the designer, leaves no line for
    // the shell when a signal ends it.
    EXPECT_EQ(session.screen(), before);
}

TEST(PreviewTimeTest, ShowsTheTimeAndDateInDosForms) {
    SessionOptions options;
    options.arguments = {"--preview"};
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", "PROMPT $t$_$d$g\r\n");
    session.startProgram();
    // $_ splits each prompt into a row with the time and a row with the date, so three prompts
    // fill rows 1 to 6. The ">" at the end of row 6 is the last character drawn, and once it is
    // there the rest is too.
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(6).ends_with(">");
    })) << describeScreen(session.screen());
    const ScreenSnapshot shown = session.screen();
    // The clock differs at each run, so only the form is checked: two digits each for hours,
    // minutes, seconds and hundredths with ":", ":" and "." between them make 11 characters.
    for (int row : {1, 3, 5}) {
        const std::string time = shown.trimmed(row);
        ASSERT_EQ(time.size(), 11u) << time;
        EXPECT_EQ(time[2], ':');
        EXPECT_EQ(time[5], ':');
        EXPECT_EQ(time[8], '.');
    }
    // A weekday of three letters, a space, a date of ten characters such as 01-31-1994, and the
    // ">" of $g make 15. The space is at index 3 and the hyphens are at 6 and 9.
    for (int row : {2, 4, 6}) {
        const std::string date = shown.trimmed(row);
        ASSERT_EQ(date.size(), 15u) << date;
        EXPECT_EQ(date.substr(3, 1) + date.substr(6, 1) + date.substr(9, 1), " --");
    }
    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);
}

} // namespace
