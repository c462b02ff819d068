#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace bench {

// What a terminal would show for the output so far, through libvterm, and what its keyboard
// sends in the modes the program has set.
class TerminalView {
public:
    TerminalView(int rows, int columns);
    ~TerminalView();
    TerminalView(const TerminalView &) = delete;
    TerminalView &operator=(const TerminalView &) = delete;

    void feed(std::string_view bytes);
    // What the terminal has to answer (to a status query, for example); taken once.
    std::string takeReplies();

    // Row counted from 1, as plain text (one character per cell, blanks for empty cells).
    std::string rowText(int row) const;
    bool shows(std::string_view text) const;
    int bells() const { return bells_; }

    // The bytes the terminal sends for the cursor-down key now.
    std::string downKey();

private:
    static int onBell(void *self);

    VTerm *vterm_ = nullptr;
    VTermScreen *screen_ = nullptr;
    int rows_;
    int columns_;
    int bells_ = 0;
};

} // namespace bench
