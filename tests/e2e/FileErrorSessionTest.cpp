#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <sys/stat.h>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;

constexpr std::string_view questionSecondLine =
    "any other key to add this to your AUTOEXEC.BAT file";

constexpr std::string_view oldAutoexec = "ECHO OFF\r\nPATH C:\\DOS\r\n\x1A";

// What the drive holds before the name is typed.
enum class Beforehand { nothing, autoexec, fifo };

struct UnusableName {
    const char *name;
    const char *typed;
    Beforehand beforehand = Beforehand::nothing;
    const char *message = "Bad file number";
};

std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileErrorSessionTest : public ::testing::TestWithParam<UnusableName> {};

TEST_P(FileErrorSessionTest, ReportStaysReadableAfterTheEndAndNoFileIsCreated) {
    SessionOptions options;
    options.shownBefore = "$ prompt-designer\r\n";
    TerminalSession session(options);
    const std::filesystem::path autoexec = session.directory() / "AUTOEXEC.BAT";
    const std::filesystem::path fifo = session.directory() / "TEST.BAT";
    if (GetParam().beforehand == Beforehand::autoexec) {
        std::ofstream(autoexec, std::ios::binary) << oldAutoexec;
    }
    if (GetParam().beforehand == Beforehand::fifo) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    }
    e2e::startAndWaitForStartScreen(session);
    session.typeText("t");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+"));
    session.typeText("x");
    ASSERT_TRUE(session.waitForText(24, 1, questionSecondLine)) << describeScreen(session.screen());
    session.typeText("p");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "))
        << describeScreen(session.screen());
    const std::string typedLine = std::string("Enter file name -> ") + GetParam().typed;
    session.typeText(GetParam().typed);
    ASSERT_TRUE(session.waitForText(25, 1, typedLine)) << describeScreen(session.screen());
    session.pressKey(Key::enter);

    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.alternateScreen);
    EXPECT_TRUE(shown.cursorVisible);

    // The program's last screen stands on the main screen: the question, the blue row under
    // it, the report, two blank rows and the name line, which was the bottom row.
    const std::regex report(std::string(GetParam().message) +
                            " at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reportRow = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        if (std::regex_match(shown.trimmed(row), report)) {
            reportRow = row;
        }
    }
    ASSERT_GT(reportRow, 2) << describeScreen(shown);
    ASSERT_LE(reportRow + 3, shown.rows) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow - 2), questionSecondLine) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow - 1), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 1), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 2), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 3), typedLine) << describeScreen(shown);

    if (GetParam().beforehand == Beforehand::autoexec) {
        EXPECT_EQ(fileText(autoexec), oldAutoexec);
        std::filesystem::remove(autoexec);
    }
    if (GetParam().beforehand == Beforehand::fifo) {
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        std::filesystem::remove(fifo);
    }
    EXPECT_TRUE(std::filesystem::is_empty(session.directory()));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileErrorSessionTest,
    ::testing::Values(UnusableName{"DeviceName", "con"}, UnusableName{"ClockDevice", "clock$"},
                      UnusableName{"ForbiddenCharacter", "A*B"},
                      UnusableName{"LongerThanEightDotThree", "AUTOEXEC1.BAT",
                                   Beforehand::autoexec},
                      UnusableName{"Fifo", "TEST.BAT", Beforehand::fifo, "Too many files"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
