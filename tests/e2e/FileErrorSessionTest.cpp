#include "FileBytes.hpp"
#include "HeldLock.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::HeldLock;

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
using testing_support::writeFile;

// At the menu: Print path (the part $p), then X: the save question, with an append going to
// the drive's AUTOEXEC.BAT.
bool choosePathAndSave(TerminalSession &session) {
    session.typeText("t");
    if (!session.waitForText(15, 1, "Print path+")) {
        return false;
    }
    session.typeText("x");
    return session.waitForText(24, 1, e2e::saveQuestionSecondLine);
}

constexpr std::string_view oldAutoexec = "ECHO OFF\r\nPATH C:\\DOS\r\n\x1A";

// What the drive holds before the name is typed.
enum class Beforehand { nothing, autoexec, fifo };

struct UnusableName {
    const char *name;
    const char *typed;
    Beforehand beforehand = Beforehand::nothing;
    const char *message = "Bad file number";
};

class FileErrorSessionTest : public ::testing::TestWithParam<UnusableName> {};

TEST_P(FileErrorSessionTest, ReportStaysReadableAfterTheEndAndNoFileIsCreated) {
    SessionOptions options;
    options.shownBefore = "$ prompt-designer\r\n";
    TerminalSession session(options);
    const std::filesystem::path autoexec = session.directory() / "AUTOEXEC.BAT";
    const std::filesystem::path fifo = session.directory() / "TEST.BAT";
    if (GetParam().beforehand == Beforehand::autoexec) {
        writeFile(autoexec, oldAutoexec);
    }
    if (GetParam().beforehand == Beforehand::fifo) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    }
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(choosePathAndSave(session)) << describeScreen(session.screen());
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
    // it, the report, two blank rows and the name line, which was the bottom row. The design
    // that was not saved is said on the line below it, and the shell goes on below that.
    const std::regex report(std::string(GetParam().message) +
                            " at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reportRow = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        if (std::regex_match(shown.trimmed(row), report)) {
            reportRow = row;
        }
    }
    ASSERT_GT(reportRow, 2) << describeScreen(shown);
    ASSERT_LE(reportRow + 5, shown.rows) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow - 2), e2e::saveQuestionSecondLine) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow - 1), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 1), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 2), "") << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 3), typedLine) << describeScreen(shown);
    EXPECT_EQ(shown.trimmed(reportRow + 4), "prompt-designer: not saved: PROMPT $p")
        << describeScreen(shown);
    EXPECT_EQ(shown.cursorRow, reportRow + 5);
    EXPECT_EQ(shown.trimmed(reportRow + 5), "") << describeScreen(shown);

    if (GetParam().beforehand == Beforehand::autoexec) {
        EXPECT_EQ(fileBytes(autoexec), oldAutoexec);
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

// Starts a session, chooses T and saves by appending to AUTOEXEC.BAT.
void appendPathPrompt(TerminalSession &session) {
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(choosePathAndSave(session)) << describeScreen(session.screen());
    session.pressKey(Key::enter);
}

// While another designer holds AUTOEXEC.BAT, the save waits; once it is free, the save reads
// the file afresh and appends after the other one's line.
TEST(FileLockSessionTest, AnAppendWaitsForAnotherDesignersAppend) {
    TerminalSession session;
    const std::filesystem::path autoexec = session.directory() / "AUTOEXEC.BAT";
    writeFile(autoexec, oldAutoexec);
    HeldLock other(autoexec);
    appendPathPrompt(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(fileBytes(autoexec), oldAutoexec);

    const std::string afterOther = "ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $g\x1A";
    other.rewrite(afterOther);
    other.release();
    const std::string expected =
        testing_support::savedPrompt("ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $g   \r\nPROMPT $p");
    ASSERT_TRUE(session.waitUntil([&] { return fileBytes(autoexec) == expected; }))
        << describeScreen(session.screen());
    session.pressKey(Key::enter);
    EXPECT_EQ(session.waitForExit(), 0);
}

// A lock held past the program's wait ends the save with a report; the file is unchanged.
TEST(FileLockSessionTest, AFileLockedTooLongIsWriteProtected) {
    TerminalSession session;
    const std::filesystem::path autoexec = session.directory() / "AUTOEXEC.BAT";
    writeFile(autoexec, oldAutoexec);
    const HeldLock other(autoexec);
    appendPathPrompt(session);

    EXPECT_EQ(session.waitForExit(), 1);
    const ScreenSnapshot shown = session.screen();
    const std::regex report("Disk Write Protect at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reports = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        reports += std::regex_match(shown.trimmed(row), report) ? 1 : 0;
    }
    EXPECT_EQ(reports, 1) << describeScreen(shown);
    EXPECT_EQ(fileBytes(autoexec), oldAutoexec);
}

// An AUTOEXEC.BAT whose text ends at a 1A before the append point (the designer's own earlier
// save, then a line added with >>): MS-DOS would never read an appended line, so the save is
// refused as a file that may not be written, the file keeps every byte, and the design is left
// for the shell as for any end without a save.
TEST(FileRefusalSessionTest, AnAppendAfterAnEarlierEndOfFileIsRefused) {
    TerminalSession session;
    const std::filesystem::path autoexec = session.directory() / "AUTOEXEC.BAT";
    const std::string old = testing_support::savedPrompt("   \r\nPROMPT $g") + "ECHO ADDED\r\n";
    writeFile(autoexec, old);
    appendPathPrompt(session);

    EXPECT_EQ(session.waitForExit(), 1);
    const ScreenSnapshot shown = session.screen();
    const std::regex report("Disk Write Protect at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reports = 0;
    bool notSaved = false;
    for (int row = 1; row <= shown.rows; ++row) {
        reports += std::regex_match(shown.trimmed(row), report) ? 1 : 0;
        notSaved = notSaved || shown.trimmed(row) == "prompt-designer: not saved: PROMPT $p";
    }
    EXPECT_EQ(reports, 1) << describeScreen(shown);
    EXPECT_TRUE(notSaved) << describeScreen(shown);
    EXPECT_EQ(fileBytes(autoexec), old);
}

// A file-size limit (ulimit -f) of this process while the program starts; the program keeps it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) {
            throw std::runtime_error("getrlimit");
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
            throw std::runtime_error("setrlimit");
        }
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
};

struct LimitedSave {
    const char *name;
    rlim_t limit;
    // AUTOEXEC.BAT before, appended to; empty: a new file TEST.BAT is saved.
    std::string old;
    std::string expected;
};

class FileSizeLimitSessionTest : public ::testing::TestWithParam<LimitedSave> {};

// The limit stops the save in the middle of a record: a full disk, reported on a readable
// screen, with the file as the records written before left it and no old byte lost.
TEST_P(FileSizeLimitSessionTest, IsReportedAsAFullDisk) {
    const LimitedSave &save = GetParam();
    TerminalSession session;
    const std::filesystem::path file =
        session.directory() / (save.old.empty() ? "TEST.BAT" : "AUTOEXEC.BAT");
    if (!save.old.empty()) {
        writeFile(file, save.old);
    }
    {
        const FileSizeLimit limit(save.limit);
        e2e::startAndWaitForStartScreen(session);
    }
    ASSERT_TRUE(choosePathAndSave(session)) << describeScreen(session.screen());
    if (save.old.empty()) {
        session.typeText("p");
        ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "))
            << describeScreen(session.screen());
        session.typeText("TEST.BAT");
        ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> TEST.BAT"));
    }
    session.pressKey(Key::enter);

    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    const ScreenSnapshot shown = session.screen();
    EXPECT_FALSE(shown.alternateScreen);
    const std::regex report("Disk full at address [0-9A-F]{4}:[0-9A-F]{4}");
    int reports = 0;
    for (int row = 1; row <= shown.rows; ++row) {
        reports += std::regex_match(shown.trimmed(row), report) ? 1 : 0;
    }
    EXPECT_EQ(reports, 1) << describeScreen(shown);
    EXPECT_EQ(fileBytes(file), save.expected);
}

// An AUTOEXEC.BAT of 950 characters and its end-of-file byte: the limit cuts the record that
// holds the end-of-file byte at byte 1000.
const std::string oldLongAutoexec = std::string(950, 'E') + "\x1A";

INSTANTIATE_TEST_SUITE_P(Saves, FileSizeLimitSessionTest,
                         ::testing::Values(LimitedSave{"NewFile", 100, "", ""},
                                           LimitedSave{"Autoexec", 1000, oldLongAutoexec,
                                                       oldLongAutoexec}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
