#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using e2e::ScreenSnapshot;
using e2e::TerminalSession;
using testing_support::savedPrompt;

std::string fileIn(const TerminalSession &session, const std::string &name) {
    return testing_support::fileBytes(session.directory() / name);
}

std::string repeated(const std::string &text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Printable characters in an order that shows any key lost, doubled or swapped.
std::string pastedText(std::size_t length) {
    constexpr int firstPrintable = 33;
    constexpr int printableCount = 94;
    constexpr int step = 37;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(firstPrintable + (i * step) % printableCount));
    }
    return text;
}

// Ends the session through the closing screen and gives what it saved.
std::string saveAndEnd(TerminalSession &session, const std::string &name) {
    session.typeText("xp");
    if (!session.waitForText(25, 1, "Enter file name -> ")) {
        throw std::runtime_error("no file name prompt");
    }
    session.typeText(name + "\r");
    if (!session.waitForText(12, 32, "Your filename was")) {
        throw std::runtime_error("no closing screen");
    }
    session.typeText(" ");
    if (session.waitForExit() != 0) {
        throw std::runtime_error("no normal end");
    }
    return fileIn(session, name);
}

class FastKeysTest : public ::testing::Test {
protected:
    void SetUp() override { e2e::startAndWaitForStartScreen(session); }

    // The keys all wait in the terminal before the program takes the first of them.
    void typeFasterThanTaken(const std::string &keys) {
        session.stopProgram();
        session.sendBytes(keys);
        session.continueProgram();
    }

    TerminalSession session;
};

// 300 keys in one burst, as from a held-down key: 't' 99 times, one 'o', 't' 200 times more.
// The list holds 100 parts, so exactly the 'o' is the last part stored: a key lost or taken
// twice before it would show in the file.
TEST_F(FastKeysTest, HeldDownKeyAtTheMenuIsTakenKeyForKey) {
    typeFasterThanTaken(std::string(99, 't') + "o" + std::string(200, 't'));
    // 70 echoes fill the strip, which is cleared for the 71st; 29 more and the 'o' follow.
    // (No waiting for quiet: the beeps of the keys after the 100th part go on for a while.)
    const auto stripAfterTheBurst = [](const ScreenSnapshot &shown) {
        for (int row = 15; row <= 18; ++row) {
            if (shown.trimmed(row) != repeated("Print path+", 7)) {
                return false;
            }
        }
        for (int row = 20; row <= 24; ++row) {
            if (!shown.trimmed(row).empty()) {
                return false;
            }
        }
        return shown.trimmed(19) == "Print path+Print >+";
    };
    ASSERT_TRUE(session.waitFor(stripAfterTheBurst)) << e2e::describeScreen(session.screen());
    // The keys after the 100th part beep; the program still answers at once.
    EXPECT_GT(session.bells(), 0);

    EXPECT_EQ(saveAndEnd(session, "HELD.BAT"), savedPrompt("PROMPT " + repeated("$p", 99) + "$g"));
}

// A paste far larger than the terminal's input buffer, of keys the menu refuses with a beep
// each, between two that it takes: every key is taken, in order, and the program answers.
TEST_F(FastKeysTest, PasteOf200000RefusedKeysIsTakenWholeAndTheProgramAnswers) {
    constexpr std::size_t pastedKeys = 200000;
    session.sendBytes("t" + std::string(pastedKeys - 2, '1') + "o");
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(15) == "Print path+Print >+";
    })) << e2e::describeScreen(session.screen());
    EXPECT_GT(session.bells(), 0);
    EXPECT_EQ(saveAndEnd(session, "PASTED.BAT"), savedPrompt("PROMPT $p$g"));
}

// The PROMPT text saved for a typed text: what DOS would take for a redirection, a pipe or a
// variable is saved as what prints it.
std::string savedAsTyped(const std::string &typed) {
    const std::map<char, std::string> savedForms{
        {'>', "$g"}, {'<', "$l"}, {'|', "$b"}, {'%', "%%"}};
    std::string saved;
    for (const char character : typed) {
        const auto form = savedForms.find(character);
        saved += form == savedForms.end() ? std::string(1, character) : form->second;
    }
    return saved;
}

TEST_F(FastKeysTest, PasteOfAWholeLineIntoTheTextEntryArrivesWholeAndInOrder) {
    e2e::openTextEntry(session);
    session.settle();
    const std::string text = pastedText(255);
    typeFasterThanTaken(text);
    // The echo runs on over rows 1 to 4: 68 characters after the prompt, then 80 a row.
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return shown.text(4, 1, 27) == text.substr(228);
    })) << e2e::describeScreen(session.screen());
    session.settle();
    const ScreenSnapshot shown = session.screen();
    EXPECT_EQ(shown.text(1), "Enter text: " + text.substr(0, 68));
    EXPECT_EQ(shown.text(2), text.substr(68, 80));
    EXPECT_EQ(shown.text(3), text.substr(148, 80));
    EXPECT_EQ(session.bells(), 0);

    // The line is full: a 256th character is refused.
    session.typeText("Z");
    ASSERT_TRUE(session.waitForBells(2));
    session.settle();
    EXPECT_EQ(session.screen(), shown);

    session.typeText("\r");
    ASSERT_TRUE(session.waitForText(15, 1, "\"" + text.substr(0, 68) + "\"+"));
    EXPECT_EQ(saveAndEnd(session, "PASTE.BAT"),
              savedPrompt("PROMPT " + savedAsTyped(text.substr(0, 68))));
}

// Everything typed before the program has even shown the prompts it answers: the text, the
// save question's answer, and a file name pasted after 200 blanks.
TEST_F(FastKeysTest, WholeDialogueTypedAheadInOneBurstIsTakenInOrder) {
    const std::string text = pastedText(68);
    typeFasterThanTaken("w" + text + "\r" + "xp" + std::string(200, ' ') + "AHEAD.BAT\r" + " ");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(fileIn(session, "AHEAD.BAT"), savedPrompt("PROMPT " + savedAsTyped(text)));
}

} // namespace
