/*
 * Wraps a libvterm terminal: bytes fed in update its screen, and callbacks record the cursor's
 * visibility and the lines pushed off the top. Key presses go the other way, leaving bytes in
 * libvterm's output buffer that sent() empties.
 */
#include "ReplayedTerminal.hpp"

#include "pty/ScreenSnapshot.hpp"

#include <vterm.h>

namespace e2e {

ReplayedTerminal::ReplayedTerminal(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    VTermScreen *screen = vterm_obtain_screen(vterm_);
    // libvterm keeps the pointer to this table, so it must outlive the terminal. One table serves
    // all instances, as each passes itself as the user data.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks set{};
        set.settermprop = [](VTermProp prop, VTermValue *value, void *self) {
            if (prop == VTERM_PROP_CURSORVISIBLE) {
                static_cast<ReplayedTerminal *>(self)->cursorVisible_ = value->boolean != 0;
            }
            return 1;
        };
        set.sb_pushline = [](int columns, const VTermScreenCell *cells, void *self) {
            std::string line;
            for (int column = 0; column < columns; ++column) {
                const uint32_t glyph = cells[column].chars[0];
                line += glyph == 0 ? std::string(" ") : pty::utf8(glyph);
            }
            // For a line of blanks the search gives npos, and adding 1 wraps to 0, so the whole
            // line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            static_cast<ReplayedTerminal *>(self)->history_.push_back(line);
            return 1;
        };
        return set;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    // Comes after the callbacks are set, so that the initial properties are reported to them.
    vterm_screen_reset(screen, 1);
}

ReplayedTerminal::~ReplayedTerminal() {
    vterm_free(vterm_);
}

void ReplayedTerminal::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

std::string ReplayedTerminal::sent() {
    std::string bytes;
    char buffer[64];
    while (const std::size_t count = vterm_output_read(vterm_, buffer, sizeof buffer)) {
        bytes.append(buffer, count);
    }
    return bytes;
}

std::string ReplayedTerminal::keypadOneSends() {
    // Discards replies still waiting from earlier input, so that the result holds this key alone:
    // "1" normally, an escape sequence in application keypad mode.
    sent();
    vterm_keyboard_key(vterm_, VTERM_KEY_KP_1, VTERM_MOD_NONE);
    return sent();
}

std::string ReplayedTerminal::upArrowSends() {
    sent();
    vterm_keyboard_key(vterm_, VTERM_KEY_UP, VTERM_MOD_NONE);
    return sent();
}

} // namespace e2e
