// The --preview --dos dosbox-x screen of every prompt in tests/dos/preview-prompts.txt, read through a
// terminal emulator, for the DOS tests to compare with DOSBox-X's. Each case's drive, with
// PREVIEW.BAT, and the screen (in the DOS tests' screen file form) go to a folder of the
// case's name under $DOS_PREVIEWS when that is set.
#include "DosScreenFile.hpp"
#include "PreviewPrompts.hpp"
#include "TerminalSession.hpp"
#include "pty/ScreenSnapshot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using pty::describeScreen;
using pty::ScreenSnapshot;

using PreviewCase = testing_support::PreviewPrompt;
using dos_sessions::dosScreenFile;
using testing_support::inCodePage437;

std::vector<PreviewCase> previewCases() {
    return testing_support::previewPrompts(DOS_PREVIEW_PROMPTS);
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
