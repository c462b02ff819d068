/*
 * Feeds program output to a libvterm terminal and reads back what that terminal shows and sends.
 * Bytes go in through feed(); libvterm updates its own cell grid and reports cursor visibility,
 * cursor shape, alternate screen, bells and scrolled-off lines through static callbacks, which
 * store them in members. snapshot() then joins the two sources: cells and cursor position are
 * asked from libvterm, the rest comes from those members. Keys take the other way: libvterm
 * encodes them into its output buffer, which takeReplies() empties.
 */
#include "TerminalScreen.hpp"

#include <vterm.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pty {

namespace {

// The default flag is tested first because libvterm sets it beside the colour's type: a default
// colour also carries an index or RGB value, and would otherwise be taken for a chosen one.
TerminalColour colourOf(const VTermColor &colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return TerminalColour::palette(colour.indexed.idx);
    }
    TerminalColour rgb;
    rgb.kind = TerminalColour::Kind::rgb;
    rgb.red = colour.rgb.red;
    rgb.green = colour.rgb.green;
    rgb.blue = colour.rgb.blue;
    return rgb;
}

VTermKey vtermKey(Key key) {
    switch (key) {
    case Key::enter:
        return VTERM_KEY_ENTER;
    case Key::tab:
        return VTERM_KEY_TAB;
    case Key::backspace:
        return VTERM_KEY_BACKSPACE;
    case Key::escape:
        return VTERM_KEY_ESCAPE;
    case Key::up:
        return VTERM_KEY_UP;
    case Key::down:
        return VTERM_KEY_DOWN;
    case Key::left:
        return VTERM_KEY_LEFT;
    case Key::right:
        return VTERM_KEY_RIGHT;
    case Key::insert:
        return VTERM_KEY_INS;
    case Key::del:
        return VTERM_KEY_DEL;
    case Key::home:
        return VTERM_KEY_HOME;
    case Key::end:
        return VTERM_KEY_END;
    case Key::pageUp:
        return VTERM_KEY_PAGEUP;
    case Key::pageDown:
        return VTERM_KEY_PAGEDOWN;
    case Key::keypadOne:
        return VTERM_KEY_KP_1;
    }
    // Reached only by a value outside the enumerators, since each enumerator returns above; a new
    // key needs its own case.
    throw std::invalid_argument("unknown key");
}

VTermModifier vtermModifiers(int modifiers) {
    // A plain cast, so the constants in namespace modifier must keep the bit values of
    // VTermModifier: shift and ctrl together are 1 | 4 = 5.
    return static_cast<VTermModifier>(modifiers);
}

// Lenient on purpose: a test may type any bytes, and a cut sequence still gives a character.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone; a stray continuation byte (0x80 to 0xBF)
        // counts as the lead of a two-byte sequence.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask keeps the lead's payload bits. For E2 82 AC the length is 3 and the
        // mask 0x0F, leaving 2; the two following bytes then make 0x82 and 0x20AC, the euro sign.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            c = (c << 6) |
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        result.push_back(c);
        // May step past the end after a cut sequence, which simply ends the loop.
        i += static_cast<std::size_t>(length);
    }
    return result;
}

} // namespace

TerminalScreen::TerminalScreen(int rows, int columns) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // Without this libvterm keeps no alternate buffer, and programs that switch screens would draw
    // over the main one.
    vterm_screen_enable_altscreen(screen_, 1);
    // Static because libvterm keeps the pointer to the table, not a copy. The object itself
    // travels as the user pointer, so its address must not change while the terminal lives.
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = [](VTermProp prop, VTermValue *value,
                          void *self) { return onTermProp(prop, value, self); },
        .bell = onBell,
        .resize = nullptr,
        .sb_pushline = [](int columns, const VTermScreenCell *cells,
                          void *self) { return onScrolledOff(columns, cells, self); },
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Comes after the callbacks are set, so that properties the reset sets reach onTermProp().
    vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() {
    vterm_free(vterm_);
}

int TerminalScreen::onTermProp(int prop, void *value, void *self) {
    auto *screen = static_cast<TerminalScreen *>(self);
    const auto *v = static_cast<const VTermValue *>(value);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        screen->cursorVisible_ = v->boolean;
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
        screen->cursorShape_ = v->number == VTERM_PROP_CURSORSHAPE_UNDERLINE
                                   ? CursorShape::underline
                               : v->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                              : CursorShape::block;
    } else if (prop == VTERM_PROP_ALTSCREEN) {
        screen->alternateScreen_ = v->boolean;
    }
    // A result of 1 accepts the change, also for properties that are not recorded here; 0 would
    // make libvterm refuse it.
    return 1;
}

int TerminalScreen::onBell(void *self) {
    ++static_cast<TerminalScreen *>(self)->bells_;
    return 1;
}

int TerminalScreen::onScrolledOff(int columns, const void *cells, void *self) {
    const auto *line = static_cast<const VTermScreenCell *>(cells);
    std::string text;
    for (int column = 0; column < columns; ++column) {
        const std::uint32_t glyph = line[column].chars[0];
        text += utf8(glyph == 0 ? U' ' : static_cast<char32_t>(glyph));
    }
    // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and an empty line goes into the history.
    text.erase(text.find_last_not_of(' ') + 1);
    static_cast<TerminalScreen *>(self)->history_.push_back(std::move(text));
    return 1;
}

void TerminalScreen::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void TerminalScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
}

std::string TerminalScreen::takeReplies() {
    std::string replies;
    char buffer[256];
    std::size_t length;
    // Reads in pieces of up to 256 bytes until nothing is left, so a second call right after
    // returns an empty string.
    while ((length = vterm_output_read(vterm_, buffer, sizeof buffer)) > 0) {
        replies.append(buffer, length);
    }
    return replies;
}

std::string TerminalScreen::keyBytes(Key key, int modifiers) {
    // Replies already waiting are taken first and put before the key's bytes, which keeps the
    // order in which the terminal produced them. A caller that wants the key's bytes alone must
    // call takeReplies() beforehand.
    std::string pending = takeReplies();
    vterm_keyboard_key(vterm_, vtermKey(key), vtermModifiers(modifiers));
    return pending + takeReplies();
}

std::string TerminalScreen::functionKeyBytes(int number, int modifiers) {
    std::string pending = takeReplies();
    vterm_keyboard_key(vterm_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)),
                       vtermModifiers(modifiers));
    return pending + takeReplies();
}

std::string TerminalScreen::textBytes(std::string_view text, int modifiers) {
    std::string pending = takeReplies();
    for (const char32_t c : codePoints(text)) {
        vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(c), vtermModifiers(modifiers));
    }
    return pending + takeReplies();
}

ScreenSnapshot TerminalScreen::snapshot() const {
    ScreenSnapshot snapshot;
    snapshot.rows = rows_;
    snapshot.columns = columns_;
    // Cells are stored row by row, so the cell at zero-based row r and column c has index r *
    // columns + c.
    snapshot.cells.reserve(static_cast<std::size_t>(rows_ * columns_));
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
            SnapshotCell shown;
            // A cell never written holds 0; giving it as a space makes it equal to a written blank
            // of the same colours and attributes.
            shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
            shown.foreground = colourOf(cell.fg, true);
            shown.background = colourOf(cell.bg, false);
            shown.bold = cell.attrs.bold;
            shown.blink = cell.attrs.blink;
            shown.reverse = cell.attrs.reverse;
            snapshot.cells.push_back(shown);
        }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
    // libvterm counts from 0 and the snapshot from 1, so the top left corner becomes row 1, column
    // 1.
    snapshot.cursorRow = cursor.row + 1;
    snapshot.cursorColumn = cursor.col + 1;
    snapshot.cursorVisible = cursorVisible_;
    snapshot.cursorShape = cursorShape_;
    snapshot.alternateScreen = alternateScreen_;
    return snapshot;
}

} // namespace pty
