#include "ProgramScreens.hpp"
#include "Terminfo.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalColour;
using e2e::TerminalSession;

struct TerminalCase {
    const char *name;
    const char *term;
    const char *startScreenFile;
    // 16 colours or more: the light PC colours are the bright ones; else drawn bold.
    bool brightColours;
};

void PrintTo(const TerminalCase &terminal, std::ostream *out) {
    *out << "TERM=" << terminal.term;
}

const std::vector<TerminalCase> terminals{
    {"Xterm256Colours", "xterm-256color", "start-screen.txt", true},
    {"Xterm8Colours", "xterm", "start-screen-8-colours.txt", false},
    {"Xterm16Colours", "xterm-16color", "start-screen.txt", true},
    {"Screen", "screen", "start-screen-8-colours.txt", false},
    {"Screen256Colours", "screen-256color", "start-screen.txt", true},
    {"Tmux256Colours", "tmux-256color", "start-screen.txt", true},
    {"LinuxConsole", "linux", "start-screen-8-colours.txt", false},
};

class TerminalsTest : public ::testing::TestWithParam<TerminalCase> {
protected:
    TerminalsTest() : session(optionsFor(GetParam())) {}

    static SessionOptions optionsFor(const TerminalCase &terminal) {
        SessionOptions options;
        options.term = terminal.term;
        return options;
    }

    // The bytes the terminal sends for a key, from its description.
    std::string keySequence(const std::string &capability) {
        const std::optional<std::string> sequence =
            e2e::terminfoString(GetParam().term, capability);
        if (!sequence) {
            throw std::runtime_error(capability + " is not defined for " + GetParam().term);
        }
        return *sequence;
    }
    bool defines(const std::string &capability) {
        return e2e::terminfoString(GetParam().term, capability).has_value();
    }

    TerminalSession session;
};

// The terminal's palette index for a PC colour: the PC numbers blue as 1 and red as 4,
// terminals the other way round.
int terminalIndex(int pcColour) {
    constexpr int basic[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return basic[pcColour & 7] + (pcColour & 8);
}

TEST_P(TerminalsTest, StartScreenComesOutInThePcPaletteOnTheAlternateScreenIfAny) {
    e2e::startAndWaitForStartScreen(session);
    const ScreenSnapshot shown = session.screen();
    EXPECT_EQ(shown.alternateScreen, defines("smcup"));
    EXPECT_EQ(e2e::describeScreen(shown), e2e::expectedScreen(GetParam().startScreenFile));
    EXPECT_EQ(session.bells(), 0);
    EXPECT_TRUE(session.running());
}

struct ColouredText {
    int row;
    int column;
    std::string text;
    int pcForeground;
};

// The closing screen writes in six PC colours on black.
const std::vector<ColouredText> closingScreenTexts{
    {2, 5, "*** Important ***", 4},
    {2, 23, " Your CONFIG.SYS file must include DEVICE=ANSI.SYS  ***", 12},
    {8, 17, "Press any key to return to", 14},
    {8, 44, "DOS", 9},
    {8, 48, "to execute your file", 14},
    {12, 32, "Your filename was", 14},
    {16, 35, "T.BAT", 10},
    {25, 1, "prompt-designer", 11},
};

TEST_P(TerminalsTest, SessionToTheClosingScreenShowsItsColoursAndSavesTheFile) {
    e2e::startAndWaitForStartScreen(session);
    session.typeText("to");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+Print >+"));
    session.typeText("xp");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
    session.typeText("T.BAT\r");
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << e2e::describeScreen(session.screen());
    ASSERT_TRUE(session.waitForText(25, 1, "prompt-designer"));
    session.settle();

    const ScreenSnapshot shown = session.screen();
    const TerminalColour black = TerminalColour::palette(0);
    for (const ColouredText &text : closingScreenTexts) {
        SCOPED_TRACE(text.text);
        ASSERT_EQ(shown.text(text.row, text.column, static_cast<int>(text.text.size())), text.text);
        const int index = terminalIndex(text.pcForeground);
        const TerminalColour foreground =
            TerminalColour::palette(GetParam().brightColours ? index : index & 7);
        const bool bold = !GetParam().brightColours && text.pcForeground >= 8;
        for (int column = text.column; column < text.column + static_cast<int>(text.text.size());
             ++column) {
            if (shown.cell(text.row, column).glyph == U' ') {
                continue;
            }
            EXPECT_EQ(shown.cell(text.row, column).foreground, foreground) << "column " << column;
            EXPECT_EQ(shown.cell(text.row, column).bold, bold) << "column " << column;
        }
    }
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(shown.cell(row, column).background, black) << row << "," << column;
        }
    }

    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);
    std::ifstream file(session.directory() / "T.BAT", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::string expected = "PROMPT $p$g\x1a";
    expected.resize(128, '\0');
    EXPECT_EQ(saved, expected);
}

// How one key is seen in the text entry: the keys typed before and after it (each either
// plain text or "<cap>" for another key of the description), and the line they leave; a
// refused key leaves only the text around it, with the two refusal tones.
struct KeyCase {
    std::string name;
    std::string capability; // empty: the sequence is given as it is
    std::string sequence;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string line;
    bool refused = false;
};

KeyCase shows(std::string name, std::string capability, std::vector<std::string> before,
              std::vector<std::string> after, std::string line) {
    return {name, capability, {}, std::move(before), std::move(after), std::move(line), false};
}
KeyCase refusedKey(std::string name, std::string capability) {
    return {name, capability, {}, {"ab"}, {"c"}, "abc", true};
}
KeyCase refusedSequence(std::string name, std::string sequence) {
    return {name, {}, std::move(sequence), {"ab"}, {"c"}, "abc", true};
}

// Every key of the PC key table, as the line editor shows it. Left, Right, End, Del, Ins,
// Backspace, Ctrl-End and Ctrl-PgDn each edit the line in their own way; every other
// extended key is refused, which tells it apart from a sequence that was not recognised
// (that would arrive as Esc, which clears the line, and then characters).
std::vector<KeyCase> keyTable() {
    std::vector<KeyCase> table{
        shows("Left", "kcub1", {"abcd"}, {"X"}, "abcX"),
        shows("Right", "kcuf1", {"abcd", "<kcub1>", "<kcub1>"}, {"X"}, "abcX"),
        shows("End", "kend", {"abcd", "<kcub1>", "<kcub1>"}, {"X"}, "abcdX"),
        shows("Del", "kdch1", {"abcd", "<kcub1>", "<kcub1>"}, {}, "abd"),
        shows("Ins", "kich1", {"abcd", "<kcub1>", "<kcub1>"}, {"X"}, "abXcd"),
        shows("Backspace", "kbs", {"abcd"}, {}, "abc"),
        shows("CtrlEnd", "kEND5", {"abcd", "<kcub1>", "<kcub1>"}, {}, "ab"),
        shows("CtrlPgDn", "kNXT5", {"ab"}, {}, "ab☺"),
        refusedKey("Home", "khome"),
        refusedKey("Up", "kcuu1"),
        refusedKey("Down", "kcud1"),
        refusedKey("PgUp", "kpp"),
        refusedKey("PgDn", "knp"),
        refusedKey("ShiftTab", "kcbt"),
        refusedKey("CtrlLeft", "kLFT5"),
        refusedKey("CtrlRight", "kRIT5"),
        refusedKey("CtrlHome", "kHOM5"),
        refusedKey("CtrlPgUp", "kPRV5"),
    };
    for (int number = 1; number <= 12; ++number) {
        table.push_back(refusedKey("F" + std::to_string(number), "kf" + std::to_string(number)));
    }
    // Alt sends Esc before the key on every one of these terminals.
    for (const char c : std::string("abcdefghijklmnopqrstuvwxyz1234567890-=")) {
        table.push_back(refusedSequence(std::string("Alt") + c, std::string("\x1b") + c));
    }
    return table;
}

TEST_P(TerminalsTest, EveryKeyTheDescriptionDefinesDecodesToItsPcKey) {
    // The basic keys are in every description: without them the lookup itself is broken.
    ASSERT_TRUE(defines("kf1"));
    ASSERT_TRUE(defines("kcub1"));

    e2e::startAndWaitForStartScreen(session);
    e2e::openTextEntry(session);

    const auto send = [&](const std::vector<std::string> &keys) {
        for (const std::string &key : keys) {
            if (key.starts_with('<')) {
                session.sendBytes(keySequence(key.substr(1, key.size() - 2)));
            } else {
                session.typeText(key);
            }
        }
    };

    int bells = 0;
    for (const KeyCase &key : keyTable()) {
        if (!key.capability.empty() && !defines(key.capability)) {
            continue;
        }
        SCOPED_TRACE(key.name);
        send(key.before);
        session.sendBytes(key.capability.empty() ? key.sequence : keySequence(key.capability));
        send(key.after);
        if (key.refused) {
            bells += 2;
        }
        ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
            return shown.trimmed(1) == "Enter text: " + key.line;
        })) << e2e::describeScreen(session.screen());
        ASSERT_TRUE(session.waitForBells(bells));
        EXPECT_EQ(session.bells(), bells);

        // Esc clears the line for the next key.
        session.typeText("\x1b");
        ASSERT_TRUE(session.waitFor(
            [](const ScreenSnapshot &shown) { return shown.trimmed(1) == "Enter text:"; }));
    }
    session.settle();
    EXPECT_EQ(session.bells(), bells) << "a key was refused more than once";

    // The keypad's Enter, where the description has one, accepts the line like Enter.
    session.typeText("ok");
    session.sendBytes(defines("kent") ? keySequence("kent") : std::string("\r"));
    ASSERT_TRUE(session.waitForText(15, 1, "\"ok\"+"));
    session.settle();
    EXPECT_EQ(session.bells(), bells);
}

// What the terminal sends whatever its description lists: the keypad in application mode,
// keys with modifiers, sequences no PC key has, bytes that are no character. Each is one key.
struct SentKeys {
    const char *name;
    std::string bytes;
    std::string line; // the text entry's line after them
    int refusals;
};

const std::vector<SentKeys> sentKeys{
    {"KeypadDigitsAndSymbols",
     "ab\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo",
     "ab0123456789*+-./", 0},
    {"ShiftF1", "\x1b[1;2P", "ab0123456789*+-./", 1},
    {"CtrlF5", "\x1b[15;5~", "ab0123456789*+-./", 1},
    {"CtrlUp", "\x1b[1;5A", "ab0123456789*+-./", 1},
    {"AltUp", "\x1b[1;3A", "ab0123456789*+-./", 1},
    {"CtrlDel", "\x1b[3;5~", "ab0123456789*+-./", 1},
    {"UnknownSequence", "\x1b[99;5~", "ab0123456789*+-./", 1},
    {"AltEnter", "\x1b\r", "ab0123456789*+-./", 1},
    {"AltBackspace", "\x1b\x7f", "ab0123456789*+-./", 1},
    {"ShiftHomeIsHome", "\x1b[1;2H", "ab0123456789*+-./", 1},
    {"ShiftLeftIsLeft", "\x1b[1;2DX", "ab0123456789*+-.X", 0},
    {"ByteThatIsNoCharacterAmongLetters", "ttt\xe9ttt", "ab0123456789*+-.Xtttttt", 1},
};

TEST_P(TerminalsTest, KeysAsTheTerminalSendsThemAreOnePcKeyEach) {
    e2e::startAndWaitForStartScreen(session);
    e2e::openTextEntry(session);
    int bells = 0;
    for (const SentKeys &keys : sentKeys) {
        SCOPED_TRACE(keys.name);
        session.sendBytes(keys.bytes);
        bells += 2 * keys.refusals;
        ASSERT_TRUE(session.waitForText(1, 1, "Enter text: " + keys.line))
            << e2e::describeScreen(session.screen());
        ASSERT_TRUE(session.waitForBells(bells));
        session.settle();
        EXPECT_EQ(session.bells(), bells);
    }

    // The keypad's Enter accepts the line.
    session.sendBytes("\x1bOM");
    ASSERT_TRUE(session.waitForText(15, 1, "\"ab0123456789*+-.Xtttttt\"+"))
        << e2e::describeScreen(session.screen());

    // Bytes that are no character in a file name, and Enter in the same read: the name is
    // what is left, and Enter saves it.
    session.typeText("xp");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
    session.sendBytes("\xe9T\xe9.BAT\r");
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << e2e::describeScreen(session.screen());
    ASSERT_TRUE(session.waitForText(16, 35, "T.BAT"));
    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(session.directory() / "T.BAT"));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, TerminalsTest, ::testing::ValuesIn(terminals),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A description that asks for padding ("$<5>" in vt100's) gets the wait left out, not written
// out as text.
TEST(PaddedTerminalTest, StartScreenTextComesOutWithoutPaddingMarks) {
    SessionOptions options;
    options.term = "vt100";
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    EXPECT_EQ(e2e::glyphRows(e2e::describeScreen(session.screen())),
              e2e::glyphRows(e2e::expectedScreen("start-screen.txt")));
    EXPECT_EQ(session.output().find("$<"), std::string::npos);
}
