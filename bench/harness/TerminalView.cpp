/*
 * Keeps a libvterm terminal that takes a program's output and can be asked what it shows, how
 * often it rang and what it would send back. feed changes the screen, which rowText and shows then
 * read cell by cell. Answers to queries and the bytes of keys come through the same libvterm
 * output, which takeReplies empties.
 */
#include "TerminalView.hpp"

#include <vterm.h>

namespace bench {

namespace {

// UTF-8 for one code point: the screens compared here are ASCII apart from line drawing.
void appendUtf8(std::string &text, std::uint32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes carry 4, 6 and 6 bits: the line U+2500 becomes E2 94 80.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

TerminalView::TerminalView(int rows, int columns) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_enable_altscreen(screen_, 1);
    // Static because libvterm keeps the pointer to this table, not a copy.
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = nullptr,
        .bell = onBell,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

TerminalView::~TerminalView() {
    vterm_free(vterm_);
}

int TerminalView::onBell(void *self) {
    ++static_cast<TerminalView *>(self)->bells_;
    return 1;
}

void TerminalView::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

std::string TerminalView::takeReplies() {
    std::string replies;
    char buffer[256];
    std::size_t length;
    // A reply may be longer than the buffer, so reading goes on until nothing is left.
    while ((length = vterm_output_read(vterm_, buffer, sizeof buffer)) > 0) {
        replies.append(buffer, length);
    }
    return replies;
}

std::string TerminalView::rowText(int row) const {
    std::string text;
    if (row < 1 || row > rows_) {
        return text;
    }
    for (int column = 0; column < columns_; ++column) {
        VTermScreenCell cell{};
        // libvterm counts rows from 0, so row 1 here is its row 0.
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
        appendUtf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
    return text;
}

bool TerminalView::shows(std::string_view text) const {
    for (int row = 1; row <= rows_; ++row) {
        if (rowText(row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string TerminalView::downKey() {
    // Drops answers still waiting, so that the result holds the key's bytes alone; a later
    // takeReplies won't see them.
    takeReplies();
    vterm_keyboard_key(vterm_, VTERM_KEY_DOWN, VTERM_MOD_NONE);
    return takeReplies();
}

} // namespace bench
