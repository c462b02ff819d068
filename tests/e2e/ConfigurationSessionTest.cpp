// Sessions with --conf: the line goes into the DOSBox-X configuration's [autoexec], the save
// question and the closing screen say so, the shell is told where it went; a section that
// would overflow DOSBox-X's Z:\AUTOEXEC.BAT ends with the fatal report and the design on
// standard error, the file as it was.
#include "FileBytes.hpp"
#include "HeldLock.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
using testing_support::HeldLock;
using testing_support::writeFile;

constexpr std::string_view otherKeyLine =
    "any other key to add this to [autoexec] of dosbox-x.conf";

// A configuration in a folder of its own beside the session's drive, as DOSBox-X keeps it.
std::filesystem::path configurationIn(const TerminalSession &session, const std::string &text) {
    const std::filesystem::path folder = session.directory() / "config";
    std::filesystem::create_directory(folder);
    writeFile(folder / "dosbox-x.conf", text);
    return folder / "dosbox-x.conf";
}

SessionOptions withConfiguration(const std::filesystem::path &relativePath) {
    SessionOptions options;
    options.arguments = {"--conf", relativePath.string()};
    return options;
}

// The letter's entry, echoed as the description, and then Print >; then X.
void chooseAndSave(TerminalSession &session, const std::string &letter,
                   const std::string &description) {
    e2e::startAndWaitForStartScreen(session);
    session.typeText(letter);
    ASSERT_TRUE(session.waitForText(15, 1, description + "+")) << describeScreen(session.screen());
    session.typeText("o");
    ASSERT_TRUE(session.waitForText(15, 1, description + "+Print >+"))
        << describeScreen(session.screen());
    session.typeText("X");
    ASSERT_TRUE(session.waitForText(24, 1, otherKeyLine)) << describeScreen(session.screen());
    session.settle();
}

void chooseTAndSave(TerminalSession &session) {
    chooseAndSave(session, "T", "Print path");
}

TEST(ConfigurationSessionTest, AnyOtherKeyAddsTheLineToAutoexecAndTellsTheShellWhere) {
    SessionOptions options = withConfiguration("config/dosbox-x.conf");
    options.shownBefore = "$ prompt-designer --conf config/dosbox-x.conf\r\n";
    TerminalSession session(options);
    const std::string before = "[sdl]\nfullscreen=false\n\n[autoexec]\n# mine\nmount c ~/dos\n"
                               "c:\nexit\n";
    const auto configuration = configurationIn(session, before);
    ASSERT_NO_FATAL_FAILURE(chooseTAndSave(session));
    const ScreenSnapshot question = session.screen();
    EXPECT_EQ(question.text(23, 1, 32), e2e::saveQuestionFirstLine);

    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitForText(16, 35, "[autoexec] of dosbox-x.conf"))
        << describeScreen(session.screen());
    session.settle();
    const ScreenSnapshot closing = session.screen();
    EXPECT_EQ(closing.trimmed(12), std::string(31, ' ') + "Your filename was");
    EXPECT_EQ(closing.text(2, 23, 48), " Your [dos] section must keep ansi.sys=true  ***");

    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    // The line runs on over the next row where it is longer than the terminal is wide.
    const std::string notice =
        "prompt-designer: saved to " + std::filesystem::canonical(configuration).string();
    const ScreenSnapshot after = session.screen();
    const std::string shownNotice = notice.size() > static_cast<std::size_t>(after.columns)
                                        ? after.text(2) + after.trimmed(3)
                                        : after.trimmed(2);
    EXPECT_EQ(shownNotice, notice) << describeScreen(after);
    EXPECT_EQ(fileBytes(configuration),
              "[sdl]\nfullscreen=false\n\n[autoexec]\n# mine\nmount c ~/dos\nc:\nPROMPT $p$g\n"
              "exit\n");
    // Nothing beside it, and nothing on the drive.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(configuration.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(std::filesystem::exists(session.directory() / "AUTOEXEC.BAT"));
}

TEST(ConfigurationSessionTest, AFullSectionEndsWithTheReportAndTheDesignOnStandardError) {
    TerminalSession session(withConfiguration("config/dosbox-x.conf"));
    const std::string before = "[autoexec]\n" + std::string(4050, 'x') + "\n";
    const auto configuration = configurationIn(session, before);
    ASSERT_NO_FATAL_FAILURE(chooseTAndSave(session));
    session.pressKey(Key::enter);
    EXPECT_EQ(session.waitForExit(), 1);
    const ScreenSnapshot shown = session.screen();
    const std::regex report("Disk full at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reportRow = 0;
    int noticeRow = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        if (std::regex_match(shown.trimmed(row), report)) {
            reportRow = row;
        }
        if (shown.trimmed(row) == "prompt-designer: not saved: PROMPT $p$g") {
            noticeRow = row;
        }
    }
    ASSERT_GT(reportRow, 0) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow - 1), otherKeyLine) << describeScreen(shown);
    // The design, for the shell, below the last screen.
    EXPECT_GT(noticeRow, reportRow) << describeScreen(shown);
    EXPECT_EQ(fileBytes(configuration), before);
}

// Two designers saving into one configuration at once, while a third keeps it locked: both
// wait, and once it is free each adds its line after the other's, the second to go reading the
// file the first one put in place. No line is lost.
TEST(ConfigurationSessionTest, TwoDesignersAtOnceBothAddTheirLines) {
    TerminalSession first(withConfiguration("config/dosbox-x.conf"));
    const std::string before = "[autoexec]\nmount c ~/dos\nc:\n";
    const auto configuration = configurationIn(first, before);
    SessionOptions options;
    options.arguments = {"--conf", configuration.string()};
    TerminalSession second(options);
    ASSERT_NO_FATAL_FAILURE(chooseTAndSave(first));
    ASSERT_NO_FATAL_FAILURE(chooseAndSave(second, "N", "Print default drive"));

    HeldLock other(configuration);
    first.pressKey(Key::enter);
    second.pressKey(Key::enter);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(fileBytes(configuration), before);
    other.release();

    const std::string pathFirst = before + "PROMPT $p$g\nPROMPT $n$g\n";
    const std::string driveFirst = before + "PROMPT $n$g\nPROMPT $p$g\n";
    ASSERT_TRUE(first.waitForText(16, 35, "[autoexec] of dosbox-x.conf"))
        << describeScreen(first.screen());
    ASSERT_TRUE(second.waitForText(16, 35, "[autoexec] of dosbox-x.conf"))
        << describeScreen(second.screen());
    const std::string saved = fileBytes(configuration);
    EXPECT_TRUE(saved == pathFirst || saved == driveFirst) << saved;
    first.typeText("q");
    second.typeText("q");
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_EQ(second.waitForExit(), 0);
}

} // namespace
