#include "FileBytes.hpp"
#include "ProgramRun.hpp"
#include "ProgramScreens.hpp"
#include "TemporaryDirectory.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <vterm.h>

namespace {

using e2e::ProgramRun;
using e2e::RunOptions;

// The bytes that would control a terminal: C0 but the line feed, DEL and C1.
std::vector<std::size_t> controlBytesAt(const std::string &text) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
            at.push_back(i);
        }
    }
    return at;
}

// What a terminal that speaks Latin-1 (libvterm with UTF-8 off) shows for the bytes, row by
// row, and whether they set its title.
struct Latin1Terminal {
    std::vector<std::string> rows;
    bool titleSet = false;
};

int noteProperty(VTermProp property, VTermValue *, void *data) {
    if (property == VTERM_PROP_TITLE) {
        static_cast<Latin1Terminal *>(data)->titleSet = true;
    }
    return 1;
}

Latin1Terminal shownOnALatin1Terminal(const std::string &bytes) {
    Latin1Terminal shown;
    VTerm *vterm = vterm_new(25, 80);
    vterm_set_utf8(vterm, 0);
    VTermScreen *screen = vterm_obtain_screen(vterm);
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = noteProperty;
    vterm_screen_set_callbacks(screen, &callbacks, &shown);
    vterm_screen_reset(screen, 1);
    // Each line from the first column, as the terminal's own line discipline would put it.
    std::string withReturns;
    for (const char byte : bytes) {
        if (byte == '\n') {
            withReturns += '\r';
        }
        withReturns += byte;
    }
    vterm_input_write(vterm, withReturns.data(), withReturns.size());
    for (int row = 0; row < 25; ++row) {
        std::string text;
        for (int column = 0; column < 80; ++column) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            const uint32_t character = cell.chars[0] == 0 ? ' ' : cell.chars[0];
            text += character < 0x80 ? static_cast<char>(character) : '#';
        }
        shown.rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    vterm_free(vterm);
    return shown;
}

// A PROMPT line that, written out in UTF-8, would clear a Latin-1 terminal and set its title:
// the UTF-8 of the box glyph BE ends in 9B, CSI there, that of BC in 9D, OSC.
TEST(ShellLineCharacterSetTest, AnExplanationNeverControlsALatin1Terminal) {
    testing_support::TemporaryDirectory drive("shell-text");
    testing_support::writeFile(drive.path() / "C1.BAT", "PROMPT \xBE"
                                                        "2J\xBC"
                                                        "0;pwned\x9A$p\r\n");
    RunOptions options;
    options.environment = {{"LC_ALL", "C"}};
    options.directory = drive.path();
    const ProgramRun run = e2e::runProgram({"--drive", ".", "--explain", "C1.BAT"}, options);
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(controlBytesAt(run.standardOutput), std::vector<std::size_t>{})
        << testing::PrintToString(run.standardOutput);
    const Latin1Terminal shown = shownOnALatin1Terminal(run.standardOutput);
    EXPECT_FALSE(shown.titleSet);
    bool promptShown = false;
    for (const std::string &row : shown.rows) {
        promptShown = promptShown || row.find("?2J?0;pwned") != std::string::npos;
    }
    EXPECT_TRUE(promptShown) << testing::PrintToString(shown.rows);
}

// The same for standard error, with a DOS name that holds such glyphs.
TEST(ShellLineCharacterSetTest, AReportOfANameNeverControlsALatin1Terminal) {
    testing_support::TemporaryDirectory drive("shell-text");
    RunOptions options;
    options.environment = {{"LC_ALL", "C"}};
    options.directory = drive.path();
    const ProgramRun run =
        e2e::runProgram({"--drive", ".", "--explain", "\xBE\xBC\x9B.BAT"}, options);
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.standardError.empty());
    EXPECT_EQ(controlBytesAt(run.standardError), std::vector<std::size_t>{})
        << testing::PrintToString(run.standardError);
}

// Text typed in Latin-1 comes back in Latin-1 in the "not saved:" line, and in UTF-8 under a
// UTF-8 locale.
TEST(ShellLineCharacterSetTest, TheDesignNotSavedIsInTheLocalesCharacterSet) {
    for (const auto &[lang, expected] : std::vector<std::pair<std::string, std::string>>{
             {"C", "PROMPT Gr\xDF"}, {"C.UTF-8", "PROMPT Gr\xC3\x9F"}}) {
        SCOPED_TRACE(lang);
        e2e::SessionOptions options;
        options.environment = {{"LANG", lang}};
        e2e::TerminalSession session(options);
        e2e::startAndWaitForStartScreen(session);
        session.typeText("w");
        ASSERT_TRUE(session.waitForText(1, 1, "Enter text: "));
        session.sendBytes(lang == "C" ? "Gr\xDF" : "Gr\xC3\x9F");
        session.sendBytes("\r");
        session.settle();
        session.typeText("c", e2e::modifier::ctrl);
        EXPECT_EQ(session.waitForExit(), 130);
        const std::string &output = session.output();
        const std::size_t notice = output.rfind("prompt-designer: not saved: ");
        ASSERT_NE(notice, std::string::npos) << testing::PrintToString(output);
        const std::string line = output.substr(notice, output.find('\n', notice) - notice);
        EXPECT_EQ(line, "prompt-designer: not saved: " + expected + "\r")
            << testing::PrintToString(line);
    }
}

} // namespace
