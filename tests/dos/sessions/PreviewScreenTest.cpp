// The --preview --dos dosbox-x screen of every prompt in tests/dos/preview-prompts.txt, read through a
// terminal emulator, for the DOS tests to compare with DOSBox-X's. Each case's drive, with
// PREVIEW.BAT, and the screen (in the DOS tests' screen file form) go to a folder of the
// case's name under $DOS_PREVIEWS when that is set.
#include "PreviewPrompts.hpp"
#include "TerminalSession.hpp"
#include "pty/ScreenSnapshot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using pty::describeScreen;
using pty::ScreenSnapshot;
using pty::TerminalColour;

using PreviewCase = testing_support::PreviewPrompt;
using testing_support::inCodePage437;

std::vector<PreviewCase> previewCases() {
    return testing_support::previewPrompts(DOS_PREVIEW_PROMPTS);
}

// A terminal palette index as a PC colour number: the terminal's order is red, green, blue
// from the low bit, the PC's blue, green, red.
int pcColour(const TerminalColour &colour) {
    if (colour.kind != TerminalColour::Kind::indexed || colour.index > 15) {
        throw std::runtime_error("a cell in a colour outside the 16 of the palette");
    }
    const int index = colour.index;
    return (index & 8) | ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2);
}

// The screen as the DOS tests' screen file: glyph rows between bars, the PC colour maps,
// the cursor. Blinking shows as the light background, as the DOS tests have DOSBox-X draw it.
std::string dosScreenFile(const ScreenSnapshot &shown) {
    std::ostringstream text;
    std::ostringstream foreground;
    std::ostringstream background;
    text << "text:\n";
    foreground << "foreground:\n" << std::hex;
    background << "background:\n" << std::hex;
    for (int row = 1; row <= 25; ++row) {
        text << '|' << shown.text(row, 1, 80) << "|\n";
        for (int column = 1; column <= 80; ++column) {
            const auto &cell = shown.cell(row, column);
            if (cell.reverse) {
                throw std::runtime_error("a cell in the terminal's reverse video");
            }
            foreground << (pcColour(cell.foreground) | (cell.bold ? 8 : 0));
            background << (pcColour(cell.background) | (cell.blink ? 8 : 0));
        }
        foreground << '\n';
        background << '\n';
    }
    std::string cursor = "cursor: hidden\n";
    if (shown.cursorVisible) {
        cursor = "cursor: " + std::to_string(shown.cursorRow) + " " +
                 std::to_string(shown.cursorColumn) + "\n";
    }
    return text.str() + foreground.str() + background.str() + cursor;
}

class PreviewScreenTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewScreenTest, PreviewIsDrawnAndEndsAtAKey) {
    const PreviewCase &preview = GetParam();
    SessionOptions options;
    options.arguments = {"--preview", "PREVIEW.BAT", "--dos", "dosbox-x"};
    TerminalSession session(options);
    std::ofstream(session.directory() / "PREVIEW.BAT", std::ios::binary)
        << "PROMPT " << inCodePage437(preview.prompt) << "\r\n\x1A";

    session.startProgram();
    ASSERT_TRUE(session.waitUntil([&] { return !session.output().empty(); }));
    session.settle(TerminalSession::Timeout{500});
    const ScreenSnapshot shown = session.screen();
    ASSERT_TRUE(session.running()) << describeScreen(shown);
    const std::string screenFile = dosScreenFile(shown);
    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);

    if (const char *root = std::getenv("DOS_PREVIEWS")) {
        const std::filesystem::path target = std::filesystem::path(root) / preview.name;
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::filesystem::copy(session.directory() / "PREVIEW.BAT", target / "PREVIEW.BAT");
        std::ofstream(target / "preview.txt", std::ios::binary) << screenFile;
    }
}

INSTANTIATE_TEST_SUITE_P(Prompts, PreviewScreenTest, testing::ValuesIn(previewCases()),
                         [](const testing::TestParamInfo<PreviewCase> &info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += c == '-' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
