#pragma once

#include "console/Console.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

inline constexpr std::size_t maxLineLength = 255;

struct LineOptions {
    bool addQuestionMark = false; // write "? " after the prompt
    bool endLineAfter = false;    // one line step after Enter
    bool singleField = false;     // give the line taken as one text field
};

// Writes the prompt at the cursor, lets the user edit one line and gives it back. With
// singleField, a line that is not one field brings "?Redo from start" and the prompt again.
// Code 3 while editing ends the program through Console::breakProgram.
std::string readLine(Console &console, std::string_view prompt, LineOptions options);

// A line as readLine gives it, and the screen rows the echo of that line covered (also cells
// blanked again while editing), as they stand when it returns: for a caller to put back what
// the echo ran over.
struct EnteredLine {
    std::string text;
    std::vector<int> echoRows;
};
EnteredLine readLineAndEchoRows(Console &console, std::string_view prompt, LineOptions options);

} // namespace console
