// Sessions with --conf: the line goes into the DOSBox-X configuration's [autoexec], the save
// question and the closing screen say so, the shell is told where it went; a section that
// would overflow DOSBox-X's Z:\AUTOEXEC.BAT ends with the fatal report and the design on
// standard error, the file as it was.
#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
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

void chooseTAndSave(TerminalSession &session) {
    e2e::startAndWaitForStartScreen(session);
    session.typeText("T");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+")) << describeScreen(session.screen());
    session.typeText("o");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+Print >+"))
        << describeScreen(session.screen());
    session.typeText("X");
    ASSERT_TRUE(session.waitForText(24, 1, otherKeyLine)) << describeScreen(session.screen());
    session.settle();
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
    EXPECT_EQ(question.text(23, 1, 32), "Hit 'P' for a new PROMPT file or");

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

} // namespace
