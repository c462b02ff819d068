#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// Cuts the program's bytes into the pieces it writes to the console one at a time. A console
// may keep what it is given in a character grid of its own before passing it on to the
// terminal it runs in (Wine's does): it counts every character of an escape sequence as a cell,
// breaks the stream into lines where its grid's rows end, and moves the terminal's cursor by
// its own reckoning between writes. So every piece starts with a carriage return (the grid's
// first column) and fills at most one row of the grid, it is never cut inside a sequence or a
// character, and it starts with a cursor address wherever the place it continues from is known.
// For a console that interprets the sequences itself this changes nothing on the screen.
class ConsoleOutput {
public:
    using Sink = std::function<void(std::string_view piece)>;

    explicit ConsoleOutput(Sink sink) : sink_(std::move(sink)) {}

    // The columns of the console's grid; a piece holds fewer characters than that.
    void setGridColumns(int columns) { gridColumns_ = columns; }
    void write(std::string_view bytes);
    // Where the cursor stands is no longer known (another program may have written).
    void forget() { place_.reset(); }

private:
    struct Place {
        int line, column; // from 1
    };
    struct Token {
        std::size_t length;
        int cells; // of the console's grid: UTF-16 units
    };
    static Token tokenAt(std::string_view bytes, std::size_t at);
    void follow(std::string_view token);
    void flush();

    Sink sink_;
    int gridColumns_ = 80;
    std::optional<Place> place_;
    std::string piece_;
    int pieceCells_ = 0;
};

} // namespace console
