/*
 * Reads a captured screen by cell or as text, and writes it out for comparison and for test
 * messages. cell() is the way to the stored cells and checks the range, so the text functions and
 * describeScreen() throw when asked for a place outside the snapshot. The maps and the printed
 * cells share the same one-character marks for colours and attributes.
 */
#include "ScreenSnapshot.hpp"

#include "console/screen/Cp437.hpp"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace pty {

namespace {

constexpr int describedRows = 25;
constexpr int describedColumns = 80;

// Palette indexes from 16 up and RGB values all become '*', so two different colours can look
// alike in a map; PrintTo() for a colour tells them apart.
char colourDigit(const TerminalColour &colour) {
    if (colour.kind == TerminalColour::Kind::standard) {
        return '-';
    }
    if (colour.kind == TerminalColour::Kind::indexed && colour.index < 16) {
        return "0123456789abcdef"[colour.index];
    }
    return '*';
}

// Reverse video has no mark, though it counts when cells are compared: two unequal cells may print
// the same.
char attributeMark(const SnapshotCell &cell) {
    if (cell.bold && cell.blink) {
        return 'B';
    }
    if (cell.bold) {
        return 'b';
    }
    return cell.blink ? 'k' : '.';
}

} // namespace

std::string utf8(char32_t glyph) {
    std::string out;
    console::appendUtf8(out, glyph);
    return out;
}

const SnapshotCell &ScreenSnapshot::cell(int row, int column) const {
    if (row < 1 || row > rows || column < 1 || column > columns) {
        throw std::out_of_range("no such cell");
    }
    // Cells are stored row by row: in 80 columns, row 2 column 3 is at 1 * 80 + 2 = 82.
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
}

// The length counts cells, not bytes: a glyph outside ASCII adds more than one byte to the result.
std::string ScreenSnapshot::text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c) {
        out += utf8(cell(row, c).glyph);
    }
    return out;
}

std::string ScreenSnapshot::text(int row) const {
    return text(row, 1, columns);
}

std::string ScreenSnapshot::trimmed(int row) const {
    int length = columns;
    // A blank row brings the length down to 0 and gives an empty string.
    while (length > 0 && cell(row, length).glyph == U' ') {
        --length;
    }
    return text(row, 1, length);
}

bool ScreenSnapshot::contains(std::string_view wanted) const {
    for (int row = 1; row <= rows; ++row) {
        // Each row is searched on its own, so text that runs on into the next row is not found.
        if (text(row).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string describeScreen(const ScreenSnapshot &snapshot, int top, int left) {
    std::ostringstream out;
    const auto eachRow = [&](const auto &line) {
        for (int row = top; row < top + describedRows; ++row) {
            out << line(row) << '\n';
        }
    };
    // Builds one map: the given function turns each cell into one character.
    const auto map = [&](const auto &mark) {
        eachRow([&](int row) {
            std::string line;
            for (int column = left; column < left + describedColumns; ++column) {
                line.push_back(mark(snapshot.cell(row, column)));
            }
            return line;
        });
    };
    out << "glyphs:\n";
    eachRow([&](int row) { return '|' + snapshot.text(row, left, describedColumns) + '|'; });
    out << "foreground:\n";
    map([](const SnapshotCell &cell) { return colourDigit(cell.foreground); });
    out << "background:\n";
    map([](const SnapshotCell &cell) { return colourDigit(cell.background); });
    out << "attributes:\n";
    map(attributeMark);
    out << "cursor: ";
    if (snapshot.cursorVisible) {
        // Counted from the described part's corner: with top 3, screen row 5 is printed as row 3.
        // A cursor outside the part gets a number outside 1 to 25 or 1 to 80.
        out << "row " << snapshot.cursorRow - top + 1 << " column "
            << snapshot.cursorColumn - left + 1 << '\n';
    } else {
        out << "hidden\n";
    }
    return out.str();
}

void PrintTo(const ScreenSnapshot &snapshot, std::ostream *out) {
    *out << "\n";
    // A smaller snapshot has no full 80x25 part, and describing it would throw; only its size is
    // printed then.
    if (snapshot.rows >= describedRows && snapshot.columns >= describedColumns) {
        *out << describeScreen(snapshot);
    }
    *out << "(" << snapshot.rows << "x" << snapshot.columns << ", "
         << (snapshot.alternateScreen ? "alternate" : "main") << " screen)";
}

void PrintTo(const TerminalColour &colour, std::ostream *out) {
    switch (colour.kind) {
    case TerminalColour::Kind::standard:
        *out << "the default colour";
        return;
    // The index is a byte, which a stream would print as a character without the cast.
    case TerminalColour::Kind::indexed:
        *out << "palette " << static_cast<int>(colour.index);
        return;
    case TerminalColour::Kind::rgb:
        // Six hexadecimal digits and the closing null.
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.red, colour.green, colour.blue);
        *out << "RGB " << hex;
        return;
    }
}

void PrintTo(const SnapshotCell &cell, std::ostream *out) {
    *out << "'" << utf8(cell.glyph) << "' foreground " << colourDigit(cell.foreground)
         << " background " << colourDigit(cell.background) << " attributes " << attributeMark(cell);
}

} // namespace pty
