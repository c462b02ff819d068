#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;

namespace e2e {

// A terminal of its own (libvterm) that the test feeds bytes to, for what the session's
// terminal does not tell: the lines that scrolled off the top into its history, and what its
// keyboard sends in the modes the bytes left it in.
class ReplayedTerminal {
public:
    ReplayedTerminal(int rows, int columns);
    ~ReplayedTerminal();
    ReplayedTerminal(const ReplayedTerminal &) = delete;
    ReplayedTerminal &operator=(const ReplayedTerminal &) = delete;

    void feed(std::string_view bytes);

    // The lines in the history, oldest first, without trailing blanks.
    const std::vector<std::string> &history() const { return history_; }
    bool cursorVisible() const { return cursorVisible_; }
    // What the keyboard sends for the keypad's 1 and for the up arrow.
    std::string keypadOneSends();
    std::string upArrowSends();

private:
    std::string sent();

    VTerm *vterm_ = nullptr;
    std::vector<std::string> history_;
    bool cursorVisible_ = true;
};

} // namespace e2e
