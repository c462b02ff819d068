/*
 * Runs the built program with options that end at once and with arguments it must refuse, and
 * checks exit status, standard output and standard error. Most cases go through runProgram, which
 * captures the two streams separately; one test uses a TerminalSession to see what reaches a
 * terminal. The text printed by --help is the common reference: its opening, its contents and its
 * width are checked here, and usage errors must repeat it in full after their complaint. The last
 * test holds that text and the version line against the manual page, so a change to options, exit
 * statuses or version has to be made in the program, the manual and these expectations together.
 */
#include "ProgramRun.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::ProgramRun;
using e2e::runProgram;

// Compared whole, line end included, with what --version prints; the manual check drops the line
// end and looks for the rest in double quotes.
const std::string versionLine = "prompt-designer 1.0.0\n";

// The manual is found from the expected-screens directory, three levels up and then into doc:
// /r/tests/e2e/expected leads to /r/doc/prompt-designer.1. E2E_EXPECTED_DIR must not end in a
// slash, since the first parent_path() would then remove only the slash.
std::string manualPage() {
    const auto path =
        std::filesystem::path(E2E_EXPECTED_DIR).parent_path().parent_path().parent_path() / "doc" /
        "prompt-designer.1";
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators skip no white space, so the line ends that the manual's patterns
    // match on are kept.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

TEST(CommandLineTest, HelpPrintsTheUsageOnStandardOutputAndExitsZero) {
    const ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    const ProgramRun shortHelp = runProgram({"-h"});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.standardOutput, run.standardOutput);
    EXPECT_EQ(shortHelp.standardError, "");
    EXPECT_EQ(run.standardError, "");
    // The synopsis is compared with its line breaks and indentation, while the parts below may
    // stand anywhere and in any order. The two blanks after a menu letter keep it from matching a
    // capital inside running text.
    const std::string &help = run.standardOutput;
    EXPECT_TRUE(help.starts_with("Usage: prompt-designer [--drive DIR] [--explain [NAME] | "
                                 "--preview [NAME]]\n"
                                 "                       [--colours pc|terminal] [--conf FILE]\n"
                                 "                       [--dos msdos|dosbox-x|freedos]\n"
                                 "       prompt-designer -h | --help | --version\n"))
        << help;
    // What the program does, its keys, where files go, the break key, the exit statuses.
    for (const char *part : {"DOS PROMPT line",
                             "\\AUTOEXEC.BAT",
                             "A to U",
                             "V  ",
                             "W  ",
                             "X  ",
                             "Ctrl-C      the break key",
                             "Esc, then Ctrl-C",
                             "drive C: is the directory",
                             "starts in",
                             "Exit status:",
                             "128+n",
                             "--version",
                             "--drive DIR",
                             "--explain [NAME]",
                             "--preview [NAME]",
                             "--colours pc|terminal",
                             "COLORTERM=truecolor",
                             "xterm-direct",
                             "--dos msdos|dosbox-x|freedos"}) {
        EXPECT_TRUE(contains(help, part)) << part;
    }
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        // getline has already removed the line end, so 79 counts the text alone. It counts bytes,
        // so a character outside ASCII would use up more than one.
        EXPECT_LE(line.size(), 79u) << "too wide for an 80-column terminal: " << line;
    }
}

TEST(CommandLineTest, VersionPrintsNameAndVersion) {
    const ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardOutput, versionLine);
    EXPECT_EQ(run.standardError, "");
}

// On Linux /dev/full can be opened but refuses writes with "no space left". A program that buffers
// its output may learn of that only when it flushes, so the status has to be settled after the
// flush.
TEST(CommandLineTest, HelpThatCannotBeWrittenIsAnError) {
    e2e::RunOptions toFullDevice;
    toFullDevice.outputFile = "/dev/full";
    const ProgramRun run = runProgram({"--help"}, toFullDevice);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.standardError, "standard output")) << run.standardError;
}

// The name becomes part of the googletest test name, so it must be unique and hold only letters
// and digits.
struct BadArguments {
    const char *name;
    std::vector<std::string> arguments;
    std::string named; // the argument the complaint names
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadArguments; without it a failure would show the parameter as raw bytes.
void PrintTo(const BadArguments &bad, std::ostream *out) {
    *out << bad.name;
}

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadArgumentsTest, PrintTheUsageOnStandardErrorAndExitTwo) {
    const ProgramRun run = runProgram(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardOutput, "");
    const std::string complaint =
        "prompt-designer: unexpected argument \"" + GetParam().named + "\"\n";
    EXPECT_TRUE(run.standardError.starts_with(complaint)) << run.standardError;
    // After the complaint comes exactly the --help text, with nothing between or behind.
    EXPECT_EQ(run.standardError.substr(complaint.size()), runProgram({"--help"}).standardOutput);
}

// The complaint names the argument that does not fit, which need not be the last: "menu --help"
// names menu, and a NAME given together with --conf is named though --conf comes after it. Control
// characters come back in caret notation, the byte with bit 0x40 flipped: 0x1B gives ^[, 0x07
// gives ^G and 0x7F gives ^?. The bytes of a UTF-8 letter stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentsTest,
    ::testing::Values(
        BadArguments{"Word", {"menu"}, "menu"}, BadArguments{"ShortOption", {"-x"}, "-x"},
        BadArguments{"ShortHelpAndMore", {"-h", "now"}, "now"},
        BadArguments{"ShortHelpAfterAnOption", {"--drive", ".", "-h"}, "-h"},
        BadArguments{"SecondDrive", {"--drive", ".", "--drive", "."}, "--drive"},
        BadArguments{"SecondDos", {"--dos", "msdos", "--dos", "freedos"}, "--dos"},
        BadArguments{"SecondColours", {"--colours", "pc", "--colours", "terminal"}, "--colours"},
        BadArguments{"SecondConf", {"--conf", "a.conf", "--conf", "b.conf"}, "--conf"},
        BadArguments{"ConfAndAName", {"--explain", "A.BAT", "--conf", "a.conf"}, "A.BAT"},
        BadArguments{"ExplainAndPreview", {"--explain", "--preview"}, "--preview"},
        BadArguments{"PreviewAndExplain", {"--preview", "A.BAT", "--explain"}, "--explain"},
        BadArguments{"ExplainTwice", {"--explain", "--explain"}, "--explain"},
        BadArguments{"OptionWithMore", {"--helpful"}, "--helpful"},
        BadArguments{"OptionWithValue", {"--version=2"}, "--version=2"},
        BadArguments{"Empty", {""}, ""}, BadArguments{"HelpAndMore", {"--help", "now"}, "now"},
        BadArguments{"BothOptions", {"--version", "--help"}, "--help"},
        BadArguments{"WordThenHelp", {"menu", "--help"}, "menu"},
        BadArguments{"ControlCharacters", {"\x1b[2J\a\x7f"}, "^[[2J^G^?"},
        BadArguments{"Utf8Kept", {"caf\xc3\xa9"}, "caf\xc3\xa9"}),
    [](const auto &info) { return std::string(info.param.name); });

// --colours takes pc or terminal and nothing else; without one of them it is a usage error.
TEST(CommandLineTest, ColoursWithoutPcOrTerminalIsAUsageError) {
    const std::string usage = runProgram({"--help"}).standardOutput;
    // The value is missing, unknown, in the wrong case, another option, or empty. An option in the
    // value's place is taken as a bad value, so the complaint is about --colours and not about
    // --preview.
    for (const std::vector<std::string> &arguments :
         std::vector<std::vector<std::string>>{{"--colours"},
                                               {"--colours", "red"},
                                               {"--colours", "PC"},
                                               {"--colours", "--preview"},
                                               {"--preview", "--colours", ""}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.standardError,
                  "prompt-designer: option \"--colours\" needs pc or terminal\n" + usage);
    }
}

TEST(CommandLineTest, ConfWithoutAFileIsAUsageError) {
    const std::string usage = runProgram({"--help"}).standardOutput;
    // A following option does not count as the file name, so "--conf --explain" is refused just
    // like --conf alone.
    for (const std::vector<std::string> &arguments :
         std::vector<std::vector<std::string>>{{"--conf"}, {"--conf", "--explain"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.standardError, "prompt-designer: option \"--conf\" needs a file\n" + usage);
    }
}

// --dos takes msdos, dosbox-x or freedos and nothing else.
TEST(CommandLineTest, DosWithoutAKnownDosIsAUsageError) {
    const std::string usage = runProgram({"--help"}).standardOutput;
    // A mere beginning of a known name, "dosbox", is refused, and so is a known name in capitals.
    for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
             {"--dos"}, {"--dos", "dosbox"}, {"--dos", "MSDOS"}, {"--dos", "--preview"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 2) << arguments.size();
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.standardError,
                  "prompt-designer: option \"--dos\" needs msdos, dosbox-x or freedos\n" + usage);
    }
}

// On a terminal, --help and --version only print: no screen, no mode changed, no key read.
TEST(CommandLineTest, OnATerminalTheOptionsLeaveTheTerminalAlone) {
    for (const std::string option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        e2e::SessionOptions options;
        options.arguments = {option};
        e2e::TerminalSession session(options);
        session.startProgram();
        EXPECT_EQ(session.waitForExit(), 0);
        EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
        const std::string &output = session.output();
        // Cursor movement, colours and screen clearing all start with an ESC byte, so its absence
        // shows that plain text was written.
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << "escape sequences were written";
        const std::string expected =
            option == "--version" ? versionLine : runProgram({"--help"}).standardOutput;
        // The terminal turns each line end into CR LF.
        EXPECT_EQ(std::regex_replace(output, std::regex("\r\n"), "\n"), expected);
    }
}

// The exit statuses of --help are those of the manual page, and its version line is the
// one in the manual's title.
TEST(CommandLineTest, HelpAndManualPageAgree) {
    const std::string manual = manualPage();
    const std::string help = runProgram({"--help"}).standardOutput;

    // If the heading is missing, find() returns npos and substr() throws, which fails the test.
    // The section is taken up to the end of the page.
    const auto exitStatusSection = manual.substr(manual.find(".SH EXIT STATUS"));
    std::set<std::string> inManual;
    // Matches a .TP line followed by a .B line holding nothing but a status, so ".B 128+n" yields
    // 128+n.
    const std::regex manualStatus(R"(\.TP\n\.B ([0-9n+]+)\n)");
    for (std::sregex_iterator it(exitStatusSection.begin(), exitStatusSection.end(), manualStatus);
         it != std::sregex_iterator(); ++it) {
        inManual.insert((*it)[1]);
    }
    std::set<std::string> inHelp;
    // Kept in a named string because the regex iterator only refers to the text, which must
    // outlive the loop.
    const std::string helpStatuses = help.substr(help.find("Exit status:"));
    // A status stands after exactly two blanks at the start of a line and has a blank behind it;
    // continuation lines indented further do not match.
    const std::regex helpStatus(R"(\n  ([0-9n+]+) )");
    for (std::sregex_iterator it(helpStatuses.begin(), helpStatuses.end(), helpStatus);
         it != std::sregex_iterator(); ++it) {
        inHelp.insert((*it)[1]);
    }
    // The literal set comes first: were both patterns to stop matching, two empty sets would still
    // agree with each other.
    EXPECT_EQ(inHelp, (std::set<std::string>{"0", "1", "2", "130", "128+n"}));
    EXPECT_EQ(inManual, inHelp);

    EXPECT_TRUE(contains(manual, "\"" + versionLine.substr(0, versionLine.size() - 1) + "\""))
        << "the manual's title names another version";
    // The manual's source writes a hyphen as \-, so the options are looked for in that form. The
    // blank after \-h keeps \-\-help from satisfying it.
    for (const char *option :
         {"\\-h ", "\\-\\-help", "\\-\\-version", "Ctrl\\-Alt\\-C", "\\-\\-drive", "\\-\\-explain",
          "\\-\\-preview", "\\-\\-colours", "COLORTERM", "\\-\\-dos"}) {
        EXPECT_TRUE(contains(manual, option)) << option;
    }
}

} // namespace
