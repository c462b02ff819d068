#pragma once

#include "ConsoleFixture.hpp"
#include "FakeFileSystem.hpp"
#include "TextFileChecks.hpp"
#include "console/files/TextFiles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace text_file_checks {

// Text files on a fake disk whose drive is the folder /drive.
class TextFilesOnFakeDisk : public ::testing::Test {
protected:
    static testing_support::FakeFileSystem diskWithFolder(const std::string &folder) {
        testing_support::FakeFileSystem disk;
        disk.addDirectory(folder);
        return disk;
    }

    std::string onDrive(const std::string &name) const { return drive + "/" + name; }

    // Ends the program with the action and checks that it ended after one error report with
    // the message.
    void expectReport(const std::function<void()> &action, const std::string &message) {
        const console::ProgramExit exit = testing_support::exitOf(screen.console, action);
        EXPECT_EQ(exit.status(), console::exitAfterError);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
        const auto lines = screenLines(screen.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
    }

    std::vector<std::string> reports() const { return screenLines(screen.console.screen()); }

    const std::string drive = "/drive";
    testing_support::ConsoleFixture screen;
    testing_support::FakeFileSystem disk = diskWithFolder(drive);
    ConsoleTextFiles files{screen.console, disk, drive};
};

} // namespace text_file_checks
