#pragma once

#include "console/Console.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace console {

inline constexpr std::size_t maxLineLength = 255;

struct LineOptions {
    bool addQuestionMark = false; // write "? " after the prompt
    bool endLineAfter = false;    // one line step after Enter
    bool singleField = false;     // give the line taken as one text field
};

// Writes the prompt at the cursor, lets the user edit one line and gives it back.
std::string readLine(Console& console, std::string_view prompt, LineOptions options);

// The line taken as one text field, or nothing when the line is not a single field (the
// editor then asks again with "?Redo from start").
std::optional<std::string> singleField(std::string_view line);

} // namespace console
