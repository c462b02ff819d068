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
    // A character the line may not hold besides those that break a saved line, refused as it is
    // typed; none when null.
    bool (*refusesCharacter)(unsigned char character) = nullptr;
};

// Writes the prompt at the cursor, lets the user edit one line and gives it back. With
// singleField, a line that is not one field brings "?Redo from start" and the prompt again.
// The break key ends the program wherever a key is awaited (the console acts on it).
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
