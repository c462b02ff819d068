/*
 * Ends the designer in different ways and checks its exit status and the line it leaves for the
 * shell: where the design was saved, or the design itself when it was not. Each case brings a
 * function that drives the session from the start screen to the point where the program should
 * end; the shared test then waits for the exit and looks for the line in the raw output. The order
 * of the bytes there also shows that the line came after the return to the main screen.
 */
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using e2e::TerminalSession;
namespace modifier = e2e::modifier;

constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";

bool typeFileName(TerminalSession &session, const std::string &name) {
    session.typeText("p");
    if (!session.waitForText(25, 1, "Enter file name -> ")) {
        return false;
    }
    session.typeText(name + "\r");
    return true;
}

// The line the program leaves once the terminal is the shell's again: after the last change
// of the screen back to the main one.
std::optional<std::string> lineAfterTheEnd(const TerminalSession &session) {
    const std::string &output = session.output();
    // The last switch back is compared with the first notice, so a notice written while the
    // alternate screen was still up fails even if another one follows it.
    const std::size_t left = output.rfind(leaveAlternateScreen);
    const std::size_t start = output.find("prompt-designer: ");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    EXPECT_NE(left, std::string::npos);
    EXPECT_GT(start, left) << "written before the terminal was put back";
    // The line ends in CR LF as the terminal passes it on. Without one the count is still huge,
    // and substr stops at the end of the output.
    return output.substr(start, output.find("\r\n", start) - start);
}

struct EndCase {
    const char *name;
    // Returns false when an expected screen did not come, which fails the case before its exit
    // status is looked at.
    std::function<bool(TerminalSession &)> ending;
    int status;
    const char *notice; // with the drive folder for "%"
};

void PrintTo(const EndCase &endCase, std::ostream *out) {
    *out << endCase.name;
}

class EndNoticeTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndNoticeTest, LeavesTheDesignOrWhereItWentForTheShell) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(GetParam().ending(session)) << e2e::describeScreen(session.screen());
    EXPECT_EQ(session.waitForExit(), GetParam().status);
    session.settle(std::chrono::milliseconds(100));
    std::string expected = GetParam().notice;
    if (const std::size_t folder = expected.find('%'); folder != std::string::npos) {
        // The notice is expected to hold the resolved path, so a temporary folder reached through
        // a link has to be resolved here too.
        expected.replace(folder, 1, std::filesystem::canonical(session.directory()).string());
    }
    EXPECT_EQ(lineAfterTheEnd(session), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndNoticeTest,
    ::testing::Values(EndCase{"NewFile",
                              [](TerminalSession &s) {
                                  if (!e2e::chooseTAndOAndSave(s) || !typeFileName(s, "T.BAT")) {
                                      return false;
                                  }
                                  const bool closing = s.waitFor(e2e::closingScreenShown);
                                  s.typeText("q");
                                  return closing;
                              },
                              0, "prompt-designer: saved to %/T.BAT"},
                      EndCase{"Appended",
                              [](TerminalSession &s) {
                                  if (!e2e::chooseTAndOAndSave(s)) {
                                      return false;
                                  }
                                  s.typeText("a");
                                  const bool closing = s.waitFor(e2e::closingScreenShown);
                                  // Ctrl+C here still gives status 0, because the line is already
                                  // in the file; at the save question it gives 130, which is 128 +
                                  // SIGINT.
                                  s.typeText("c", modifier::ctrl);
                                  return closing;
                              },
                              0, "prompt-designer: saved to %/AUTOEXEC.BAT"},
                      EndCase{"NameDosRefuses",
                              [](TerminalSession &s) {
                                  // COLOURFUL has nine letters, one more than DOS allows before
                                  // the dot. Typing it succeeds; the refusal shows in the status
                                  // and the notice.
                                  return e2e::chooseTAndOAndSave(s) &&
                                         typeFileName(s, "COLOURFUL.BAT");
                              },
                              1, "prompt-designer: not saved: PROMPT $p$g"},
                      EndCase{"BreakAtTheQuestion",
                              [](TerminalSession &s) {
                                  if (!e2e::chooseTAndOAndSave(s)) {
                                      return false;
                                  }
                                  s.typeText("c", modifier::ctrl);
                                  return true;
                              },
                              130, "prompt-designer: not saved: PROMPT $p$g"},
                      EndCase{"SignalAtTheMenu",
                              [](TerminalSession &s) {
                                  s.typeText("t");
                                  if (!s.waitForText(15, 1, "Print path+")) {
                                      return false;
                                  }
                                  // A signal does not queue behind typed keys, so Print path has
                                  // to be on the screen first; otherwise the design could still be
                                  // empty when the signal arrives.
                                  s.sendSignal(SIGTERM);
                                  return true;
                              },
                              128 + SIGTERM, "prompt-designer: not saved: PROMPT $p"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EndNoticeTest, NothingChosenLeavesNoLine) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    // Nothing has been chosen, so X ends the program without a save question.
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(lineAfterTheEnd(session), std::nullopt);
}

} // namespace
