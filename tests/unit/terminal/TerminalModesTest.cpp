#include "console/terminal/TerminalModes.hpp"
#include "PtyStandardStreams.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

using testing_support::PtyStandardStreams;

termios modesOf(int fd) {
    termios modes{};
    EXPECT_EQ(tcgetattr(fd, &modes), 0);
    return modes;
}

bool sameModes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Standard output stops being a terminal once the modes were saved: setting the program's
// modes there fails after standard input, the same terminal, already has them. The program
// must not go on with the terminal half set up, nor leave it so.
TEST(TerminalModesTest, WhereTheModesCannotBeSetTheTerminalIsLeftAsFound) {
    PtyStandardStreams pty(25, 80, "xterm-256color");
    const termios found = modesOf(STDIN_FILENO);
    const console::SavedTerminalModes modes;
    int notATerminal[2];
    ASSERT_EQ(pipe(notATerminal), 0);
    ASSERT_GE(dup2(notATerminal[1], STDOUT_FILENO), 0);

    EXPECT_THROW(modes.enterProgramMode(), std::system_error);
    const termios after = modesOf(STDIN_FILENO);
    EXPECT_TRUE(sameModes(after, found))
        << std::hex << "local modes " << after.c_lflag << " instead of " << found.c_lflag
        << ", input modes " << after.c_iflag << " instead of " << found.c_iflag;
    close(notATerminal[0]);
    close(notATerminal[1]);
}

} // namespace
