#pragma once

#include "ScreenSnapshot.hpp"

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace pty {

// Keys the terminal sends sequences for, and the modifiers held with them.
enum class Key {
    enter,
    tab,
    backspace,
    escape,
    up,
    down,
    left,
    right,
    insert,
    del,
    home,
    end,
    pageUp,
    pageDown,
    // The keypad's 1, which sends its own sequence in the application keypad mode.
    keypadOne,
};
namespace modifier {
inline constexpr int none = 0;
inline constexpr int shift = 1;
inline constexpr int alt = 2;
inline constexpr int ctrl = 4;
} // namespace modifier

// What a terminal (libvterm) shows for the output fed to it, and what its keyboard sends in
// the modes that output has set (application cursor keys, for example).
class TerminalScreen {
public:
    TerminalScreen(int rows, int columns);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    // What the terminal sends for a key, a function key, or each character of a UTF-8 text,
    // with the modifiers held.
    std::string keyBytes(Key key, int modifiers = modifier::none);
    std::string functionKeyBytes(int number, int modifiers = modifier::none);
    std::string textBytes(std::string_view text, int modifiers = modifier::none);
    // What the terminal has to send on its own (an answer to a status query, for example);
    // taken once.
    std::string takeReplies();

    ScreenSnapshot snapshot() const;
    int bells() const { return bells_; }
    // The lines that scrolled off the top into the terminal's history, oldest first, without
    // trailing blanks.
    const std::vector<std::string> &history() const { return history_; }

private:
    static int onTermProp(int prop, void *value, void *self);
    static int onBell(void *self);
    static int onScrolledOff(int columns, const void *cells, void *self);

    VTerm *vterm_ = nullptr;
    VTermScreen *screen_ = nullptr;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    CursorShape cursorShape_ = CursorShape::block;
    bool alternateScreen_ = false;
    int bells_ = 0;
    std::vector<std::string> history_;
};

} // namespace pty
