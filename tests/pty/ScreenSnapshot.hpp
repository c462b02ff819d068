#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

// A colour as the terminal holds it: its default colour, a palette index, or an RGB value.
struct TerminalColour {
    enum class Kind { standard, indexed, rgb };
    Kind kind = Kind::standard;
    std::uint8_t index = 0;
    std::uint8_t red = 0, green = 0, blue = 0;

    static TerminalColour palette(int index) {
        return {Kind::indexed, static_cast<std::uint8_t>(index)};
    }
    bool operator==(const TerminalColour &) const = default;
};

struct SnapshotCell {
    char32_t glyph = U' ';
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const SnapshotCell &) const = default;
};

enum class CursorShape { block, underline, bar };

// What the terminal shows at one moment: every cell and the cursor. Rows and columns count
// from 1.
struct ScreenSnapshot {
    int rows = 0;
    int columns = 0;
    std::vector<SnapshotCell> cells;
    bool cursorVisible = true;
    int cursorRow = 1;
    int cursorColumn = 1;
    CursorShape cursorShape = CursorShape::block;
    bool alternateScreen = false;

    const SnapshotCell &cell(int row, int column) const;
    // The glyphs of a row, or of part of it, as UTF-8.
    std::string text(int row) const;
    std::string text(int row, int column, int length) const;
    // The row's glyphs without trailing blanks.
    std::string trimmed(int row) const;
    bool contains(std::string_view utf8) const;

    bool operator==(const ScreenSnapshot &) const = default;
};

// An 80x25 part of the snapshot in the form of the expected-screen files: the glyph rows
// between bars, then the foreground, background and attribute maps and the cursor. Colours
// are palette indexes as hexadecimal digits ('-' the terminal's default colour, '*' any other
// colour); attributes are '.' none, 'b' bold, 'k' blink, 'B' both.
std::string describeScreen(const ScreenSnapshot &snapshot, int top = 1, int left = 1);

std::string utf8(char32_t glyph);

// How test failures show a snapshot and a cell.
void PrintTo(const ScreenSnapshot &snapshot, std::ostream *out);
void PrintTo(const SnapshotCell &cell, std::ostream *out);
void PrintTo(const TerminalColour &colour, std::ostream *out);

} // namespace pty
