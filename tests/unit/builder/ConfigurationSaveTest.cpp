// Saving into a DOSBox-X configuration's [autoexec] (--conf): the question and the closing
// screen name it, the file is replaced whole, and a file or section that cannot take the line
// ends with the fatal report, the file as it was.
#include "builder/ConfigurationSave.hpp"
#include "ConsoleFixture.hpp"
#include "FakeFileSystem.hpp"
#include "OpenedDrive.hpp"
#include "ScreenText.hpp"
#include "builder/Designer.hpp"
#include "dosprompt/AutoexecEdit.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::Bytes;
using testing_support::bytesOf;
using testing_support::exitOf;
using testing_support::FakeFileSystem;
using testing_support::trimmedRow;

const std::string configurationFolder = "/home/me/.config/dosbox-x";
const std::string configurationPath = configurationFolder + "/dosbox-x.conf";
// The section ends with exit, so a line simply put at the end of the file would come after the
// command that leaves the shell. The line ends are CR LF, which the added line has to match.
const std::string configurationText = "[sdl]\r\nfullscreen=false\r\n\r\n[autoexec]\r\n# start\r\n"
                                      "mount c /home/me/dos\r\nc:\r\nexit\r\n";

// A designer that was given a configuration to save into, over a file system held in memory. The
// folders exist, but the configuration file does not: each test adds the one it needs, or leaves
// it missing on purpose.
class ConfigurationSaveTest : public ::testing::Test, protected testing_support::ConsoleFixture {
protected:
    ConfigurationSaveTest() {
        fileSystem.addDirectory("/home");
        fileSystem.addDirectory("/home/me");
        fileSystem.addDirectory("/home/me/.config");
        fileSystem.addDirectory(configurationFolder);
        designer.startUp();
    }

    // Presses the menu letters one key at a time, then X, and gives back how the program ended.
    // The answer to the question and the key for the closing screen must be typed before this is
    // called, because X runs through both.
    console::ProgramExit save(std::string_view letters) {
        for (const char key : letters) {
            designer.handleKey(console::KeyText(1, key));
        }
        return exitOf(console, [&] { designer.handleKey("X"); });
    }
    std::string configurationBytes() const {
        const Bytes &bytes = fileSystem.bytes(configurationPath);
        return std::string(bytes.begin(), bytes.end());
    }

    // The order of these members matters: each is built from ones above it and refers to them, and
    // they are destroyed in the reverse order.
    FakeFileSystem fileSystem;
    console::DosDrive drive = testing_support::openedDrive(fileSystem, "/");
    console::TextFiles files{console, console, drive};
    console::HostFileRewrite configuration{console, console, fileSystem, configurationPath};
    // With this pointer, any key but P at the question saves into the configuration; a designer
    // made without it adds to AUTOEXEC.BAT.
    builder::Designer designer{console, files, &configuration};
};

TEST_F(ConfigurationSaveTest, AnyOtherKeyAddsTheLineBeforeTheLastExit) {
    fileSystem.addFile(configurationPath, bytesOf(configurationText));
    // Enter answers the question and q leaves the closing screen.
    terminal.type("\r");
    terminal.type("q");
    const auto exit = save("TO");
    EXPECT_EQ(exit.status(), console::exitNormal);
    EXPECT_EQ(configurationBytes(), "[sdl]\r\nfullscreen=false\r\n\r\n[autoexec]\r\n# start\r\n"
                                    "mount c /home/me/dos\r\nc:\r\nPROMPT $p$g\r\nexit\r\n");
    EXPECT_FALSE(fileSystem.hasFile("/AUTOEXEC.BAT"));
    // Nothing left beside it: the replacement took the file's name.
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{configurationPath});
    EXPECT_EQ(designer.savedHostPath(), configurationPath);
    // No DOS file name was typed, so the state has none; only the host path tells where the line
    // went.
    EXPECT_TRUE(designer.state().fileName.empty());
}

TEST_F(ConfigurationSaveTest, TheQuestionAndTheClosingScreenNameTheSection) {
    fileSystem.addFile(configurationPath, bytesOf(configurationText));
    terminal.type("\x1b");
    terminal.type("q");
    save("T");
    const auto &waits = terminal.screensAtWaits();
    // The question is the first wait of the session and the closing screen the last.
    const console::Screen &question = waits.front();
    EXPECT_EQ(trimmedRow(question, 24), "any other key to add this to [autoexec] of dosbox-x.conf");
    EXPECT_TRUE(
        testing_support::rowsHaveColours(question, 23, 24, console::brightWhite, console::red));
    const console::Screen &closing = waits.back();
    EXPECT_EQ(trimmedRow(closing, 2),
              "    *** Important ***  Your [dos] section must keep ansi.sys=true  ***");
    EXPECT_EQ(trimmedRow(closing, 12), std::string(31, ' ') + "Your filename was");
    EXPECT_EQ(trimmedRow(closing, 16), std::string(34, ' ') + "[autoexec] of dosbox-x.conf");
    // 34 blanks come before the name, so column 35 holds its first character.
    EXPECT_EQ(closing.cell(16, 35).foreground, console::lightGreen);
}

TEST_F(ConfigurationSaveTest, PStillSavesANewFileAndLeavesTheConfiguration) {
    fileSystem.addFile(configurationPath, bytesOf(configurationText));
    terminal.type("P");
    terminal.typeText("test.bat\r");
    terminal.type("q");
    save("T");
    EXPECT_EQ(configurationBytes(), configurationText);
    EXPECT_TRUE(fileSystem.hasFile("/TEST.BAT"));
    // The host file gets the name in capitals, while the closing screen below shows it as it was
    // typed.
    EXPECT_EQ(designer.savedHostPath(), "/TEST.BAT");
    const auto &closing = terminal.screensAtWaits().back();
    EXPECT_EQ(trimmedRow(closing, 16), std::string(34, ' ') + "test.bat");
    EXPECT_TRUE(trimmedRow(closing, 2).ends_with("DEVICE=ANSI.SYS  ***"));
}

struct RefusedCase {
    const char *name;
    std::optional<std::string> configuration; // none: missing
    // The start of the report on row 22, up to " at address ".
    const char *report;
};

// GoogleTest finds this overload by the argument's type and prints the name for a case, instead of
// the bytes of the structure.
void PrintTo(const RefusedCase &c, std::ostream *out) {
    *out << c.name;
}

// The base is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ConfigurationRefusedTest : public ConfigurationSaveTest,
                                 public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ConfigurationRefusedTest, EndsWithTheReportAndKeepsTheFile) {
    const RefusedCase &c = GetParam();
    if (c.configuration) {
        fileSystem.addFile(configurationPath, bytesOf(*c.configuration));
    }
    // One key is enough: a save that fails ends with the report and shows no closing screen to
    // leave.
    terminal.type("\r");
    const auto exit = save("T");
    EXPECT_EQ(exit.status(), console::exitAfterError);
    EXPECT_TRUE(
        trimmedRow(console.screen(), 22).starts_with(std::string(c.report) + " at address "))
        << trimmedRow(console.screen(), 22);
    EXPECT_FALSE(designer.savedHostPath().has_value());
    if (c.configuration) {
        EXPECT_EQ(configurationBytes(), *c.configuration);
        // The list must hold this one path, so a temporary file left beside it would fail here as
        // well.
        EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{configurationPath});
    } else {
        EXPECT_TRUE(fileSystem.filePaths().empty());
    }
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

// NotText gives its length, 11 characters and 2 zero bytes, because a plain literal would end at
// the first zero. In SectionFull the text under the header is one byte short of the limit, so a
// PROMPT line no longer fits.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ConfigurationRefusedTest,
    ::testing::Values(
        RefusedCase{"Missing", std::nullopt, "Too many files"},
        RefusedCase{"NotText", std::string("[autoexec]\n\0\0", 13), "Bad file number"},
        RefusedCase{"SectionFull",
                    "[autoexec]\n" + std::string(dosprompt::autoexecSectionLimit - 2, 'x') + "\n",
                    "Disk full"}));

TEST_F(ConfigurationSaveTest, AFileAnotherDesignerKeepsLockedIsLeftAsItWas) {
    fileSystem.addFile(configurationPath, bytesOf(configurationText));
    // The failure comes at the lock, before the new text has taken the file's name, and has its
    // own report.
    fileSystem.plan(FakeFileSystem::Operation::lock, {.error = console::fileLockedElsewhere});
    terminal.type("\r");
    const auto exit = save("T");
    EXPECT_EQ(exit.status(), console::exitAfterError);
    EXPECT_TRUE(trimmedRow(console.screen(), 22).starts_with("Disk Write Protect at address "));
    EXPECT_EQ(configurationBytes(), configurationText);
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{configurationPath});
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST_F(ConfigurationSaveTest, AFullDiskLeavesTheOldFileAndNoTemporaryOne) {
    fileSystem.addFile(configurationPath, bytesOf(configurationText));
    // Five bytes are written before the disk is full, so the save has to clean up after a write
    // that was partly done.
    fileSystem.plan(FakeFileSystem::Operation::write, {.error = ENOSPC, .partialBytes = 5});
    terminal.type("\r");
    const auto exit = save("T");
    EXPECT_EQ(exit.status(), console::exitAfterError);
    EXPECT_TRUE(trimmedRow(console.screen(), 22).starts_with("Disk full at address "));
    EXPECT_EQ(configurationBytes(), configurationText);
    EXPECT_EQ(fileSystem.filePaths(), std::vector<std::string>{configurationPath});
    EXPECT_EQ(fileSystem.openHandles(), 0u);
}

TEST(AutoexecTarget, NamesTheFileWhereItFitsTheQuestionRow) {
    EXPECT_EQ(builder::autoexecTarget("/a/dosbox-x-2025.05.0.conf"),
              "[autoexec] of dosbox-x-2025.05.0.conf");
    // "any other key to add this to " takes 29 columns and "[autoexec] of " 14, so a name of 36
    // ends in column 79 of the question row. One character more gives the general wording; the
    // folder is not counted.
    const std::string longest(36, 'n');
    EXPECT_EQ(builder::autoexecTarget("/a/" + longest), "[autoexec] of " + longest);
    EXPECT_EQ(builder::autoexecTarget("/a/" + longest + "n"),
              "[autoexec] of your DOSBox-X configuration");
    // This name is short enough, but it has a letter outside ASCII, which also gives the general
    // wording.
    EXPECT_EQ(builder::autoexecTarget("/a/caf\xc3\xa9.conf"),
              "[autoexec] of your DOSBox-X configuration");
}

} // namespace
