#include "console/terminal/FrameWriter.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/screen/Cp437.hpp"
#include "console/terminal/SequenceParameters.hpp"

#include <algorithm>
#include <charconv>

namespace console {

namespace {

constexpr int colourCount = 16;
// The cursor address of nearly every terminal (ESC [ row ; column H, both from 1), written
// here without going through the description's little interpreter.
constexpr std::string_view ansiCursorAddress = "\x1b[%i%p1%d;%p2%dH";

void appendNumber(std::string &out, int number) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}
// Cells a cursor move costs at the least (ESC [ row ; column H): a shorter stretch of cells
// already shown is cheaper written again.
constexpr int shortestMove = 6;

// The steady blank that more of the screen's cells are than any other.
Cell commonestBlank(const Screen &screen) {
    std::array<int, colourCount * colourCount> counts{};
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell &cell = screen.cell(row, column);
            if (cell.character == ' ' && !cell.blink) {
                ++counts[static_cast<std::size_t>(cell.foreground * colourCount + cell.background)];
            }
        }
    }
    Cell commonest;
    int most = 0;
    for (std::size_t colours = 0; colours < counts.size(); ++colours) {
        if (counts[colours] > most) {
            most = counts[colours];
            commonest.foreground = static_cast<std::uint8_t>(colours / colourCount);
            commonest.background = static_cast<std::uint8_t>(colours % colourCount);
        }
    }
    return commonest;
}

} // namespace

FrameWriter::FrameWriter(const TerminalDescription &description, const TerminalSettings &settings)
    : looks_(description, settings), cup_(description.cursorAddress), clear_(description.clear),
      characterSet_(settings.characterSet), ansiCursorAddress_(cup_ == ansiCursorAddress),
      clearsInBackground_(description.clearsInBackground),
      lastCellScrolls_(description.autoMargins && !description.waitsAtMargin) {}

void FrameWriter::forget() {
    known_ = false;
    drawn_.fill(unknownCell);
    drawnBorder_ = -1;
    line_.reset();
    column_.reset();
    looks_.forget();
}

bool FrameWriter::lastCell(int line, int column) const {
    return line == windowRows_ - 1 && column == windowColumns_ - 1;
}

bool FrameWriter::inWindow(int line, int column) const {
    return line < windowRows_ && column < windowColumns_;
}

void FrameWriter::moveTo(std::string &out, int line, int column) {
    if (line_ == line && column_ == column) {
        return;
    }
    if (ansiCursorAddress_) {
        out += "\x1b[";
        appendNumber(out, line + 1);
        out += ';';
        appendNumber(out, column + 1);
        out += 'H';
    } else {
        out += withParameters(cup_, line, column);
    }
    line_ = line;
    column_ = column;
}

void FrameWriter::put(std::string &out, int line, int column, const CellLook &look,
                      char32_t glyph) {
    if (!inWindow(line, column) || (lastCellScrolls_ && lastCell(line, column))) {
        return;
    }
    moveTo(out, line, column);
    looks_.change(out, look);
    if (glyph < firstBeyondAscii) {
        out += static_cast<char>(glyph);
    } else {
        appendGlyph(out, glyph, characterSet_);
    }
    if (column + 1 < windowColumns_) {
        column_ = column + 1;
    } else {
        // At the right margin terminals differ in where the cursor waits.
        line_.reset();
        column_.reset();
    }
}

// The part of the window drawn: the screen's place and the surround to at most
// widestDrawnBorder cells on each side of it. That is more than a window on any display shows,
// and it bounds what one frame holds however large a size the terminal reports.
FrameWriter::Area FrameWriter::drawnArea(const ScreenLayout &layout) const {
    return {std::max(0, layout.top - widestDrawnBorder),
            std::min(windowRows_, layout.top + screenRows + widestDrawnBorder),
            std::max(0, layout.left - widestDrawnBorder),
            std::min(windowColumns_, layout.left + screenColumns + widestDrawnBorder)};
}

void FrameWriter::clearWindow(std::string &out, const ScreenLayout &layout, const CellLook &look) {
    looks_.change(out, look);
    if (clear_.empty()) {
        const Area area = drawnArea(layout);
        for (int line = area.top; line < area.bottom; ++line) {
            for (int column = area.left; column < area.right; ++column) {
                put(out, line, column, look, U' ');
            }
        }
        return;
    }
    out += clear_;
    line_ = 0;
    column_ = 0;
}

void FrameWriter::drawSurround(std::string &out, const ScreenLayout &layout, int border) {
    const CellLook look = layout.fits ? surroundLook(border, support()) : CellLook{};
    const Area area = drawnArea(layout);
    const int screenRight = layout.left + screenColumns;
    for (int line = area.top; line < area.bottom; ++line) {
        const bool screenLine = line >= layout.top && line < layout.top + screenRows;
        for (int column = area.left; column < area.right; ++column) {
            if (screenLine && column == layout.left) {
                column = screenRight - 1;
                continue;
            }
            put(out, line, column, look, U' ');
        }
    }
}

// On a terminal that clears in the background colour in force, the clear already paints the
// blank most of the screen is made of, and those cells need no drawing. A blank that needs bold
// (a light colour the terminal shows so) is not what a clear paints.
void FrameWriter::clearForWholeFrame(std::string &out, const Screen &screen,
                                     const ScreenLayout &layout) {
    if (clearsInBackground_ && support().colours) {
        const Cell blank = commonestBlank(screen);
        const CellLook look = lookOf(blank, support());
        if (!look.bold) {
            clearWindow(out, layout, look);
            drawn_.fill(blank);
            return;
        }
    }
    clearWindow(out, layout, CellLook{});
}

std::string FrameWriter::update(const Screen &screen, const ScreenLayout &layout, int windowRows,
                                int windowColumns) {
    std::string out;
    if (windowRows != windowRows_ || windowColumns != windowColumns_) {
        windowRows_ = windowRows;
        windowColumns_ = windowColumns;
        forget();
    }
    if (!known_) {
        clearForWholeFrame(out, screen, layout);
        known_ = true;
    }
    const int border = screen.colours().border;
    const bool hasSurround = windowRows_ > screenRows || windowColumns_ > screenColumns;
    if (hasSurround && border != drawnBorder_) {
        drawSurround(out, layout, border);
    }
    drawnBorder_ = border;
    for (int row = 1; row <= screenRows; ++row) {
        const Cell *wanted = &screen.cell(row, 1);
        Cell *drawnRow = &drawn_[cellIndex(row, 1)];
        if (std::equal(wanted, wanted + screenColumns, drawnRow)) {
            continue;
        }
        const int line = layout.top + row - 1;
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell &cell = wanted[column - 1];
            Cell &drawn = drawnRow[column - 1];
            if (drawn == cell) {
                continue;
            }
            // A few cells that did not change are written again rather than stepped over
            // with a cursor move, which is longer.
            const int windowColumn = layout.left + column - 1;
            if (line_ == line && column_ && *column_ >= layout.left && *column_ < windowColumn &&
                windowColumn - *column_ <= shortestMove) {
                for (int again = *column_ - layout.left + 1; again < column; ++again) {
                    putCell(out, layout, row, again, screen.cell(row, again));
                }
            }
            putCell(out, layout, row, column, cell);
            drawn = cell;
        }
    }
    return out;
}

void FrameWriter::putCell(std::string &out, const ScreenLayout &layout, int row, int column,
                          const Cell &cell) {
    put(out, layout.top + row - 1, layout.left + column - 1, lookOf(cell, support()),
        cp437Glyph(cell.character));
}

std::string FrameWriter::notice(std::string_view text, int windowRows, int windowColumns) {
    windowRows_ = windowRows;
    windowColumns_ = windowColumns;
    forget();
    std::string out;
    clearWindow(out, ScreenLayout{}, CellLook{});
    std::string_view rest = text;
    for (int line = 0; line < windowRows && !rest.empty(); ++line) {
        std::size_t length =
            std::min<std::size_t>(rest.size(), static_cast<std::size_t>(windowColumns));
        if (length < rest.size()) {
            const std::size_t blank = rest.rfind(' ', length);
            if (blank != std::string_view::npos && blank > 0) {
                length = blank;
            }
        }
        for (std::size_t i = 0; i < length; ++i) {
            put(out, line, static_cast<int>(i), CellLook{}, static_cast<unsigned char>(rest[i]));
        }
        rest.remove_prefix(length);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }
    // The next update draws the whole screen again.
    forget();
    return out;
}

std::string FrameWriter::plainLook() {
    std::string out;
    looks_.plain(out);
    return out;
}

} // namespace console
