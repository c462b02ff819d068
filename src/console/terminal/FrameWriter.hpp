#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/LookWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// Turns what the terminal shows into the screen the program wants, in as few bytes as it
// simply can: only the cells that changed, a cursor move only where the next cell is not
// where the cursor already stands, a look change only where the look changes. It keeps what
// it has drawn, so the terminal must see no other drawing in between (bells, cursor shape
// and visibility are no drawing). Glyphs go out in the settings' character set.
class FrameWriter {
public:
    explicit FrameWriter(const TerminalDescription &description,
                         const TerminalSettings &settings = {});

    ColourSupport support() const { return looks_.support(); }

    // From now on nothing on the terminal is known: the next update clears the window and
    // draws it all.
    void forget();
    // The bytes that show the screen laid out in a window of this size, the surround in the
    // border colour included. A screen that does not fit stands at the top left, as much of
    // it as the window holds, with the rest of the window blank.
    std::string update(const Screen &screen, const ScreenLayout &layout, int windowRows,
                       int windowColumns);
    // The bytes that clear the window and show the notice, broken at blanks over as many
    // lines as a narrow window needs.
    std::string notice(std::string_view text, int windowRows, int windowColumns);
    // Moves the cursor (from 0) unless it stands there.
    void moveTo(std::string &out, int line, int column);
    // Back to the terminal's normal look, as the terminal is left.
    std::string plainLook();

private:
    struct Area {
        int top, bottom, left, right; // window lines and columns, from 0, the ends not included
    };
    static constexpr int widestDrawnBorder = 500;
    Area drawnArea(const ScreenLayout &layout) const;
    void clearWindow(std::string &out, const ScreenLayout &layout, const CellLook &look);
    void clearForWholeFrame(std::string &out, const Screen &screen, const ScreenLayout &layout);
    void put(std::string &out, int line, int column, const CellLook &look, char32_t glyph);
    void putCell(std::string &out, const ScreenLayout &layout, int row, int column,
                 const Cell &cell);
    void drawSurround(std::string &out, const ScreenLayout &layout, int border);
    bool lastCell(int line, int column) const;
    bool inWindow(int line, int column) const;

    LookWriter looks_;
    std::string cup_, clear_;
    CharacterSet characterSet_;
    bool ansiCursorAddress_ = false;
    bool clearsInBackground_ = false; // bce: the clear takes the background colour in force
    bool lastCellScrolls_ = false;    // a glyph in the bottom right cell scrolls the window

    bool known_ = false; // whether drawn_ holds what the terminal shows
    int windowRows_ = 0;
    int windowColumns_ = 0;
    std::optional<int> line_, column_; // where the cursor stands, when known
    // What each cell of the screen shows on the terminal; a cell not known is one no screen
    // has (no colour number is 255).
    static constexpr Cell unknownCell{' ', 0xFF, 0xFF, false};
    std::array<Cell, screenRows * screenColumns> drawn_{};
    int drawnBorder_ = -1;
};

} // namespace console
