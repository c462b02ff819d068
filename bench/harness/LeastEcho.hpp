#pragma once

#include <cstddef>
#include <string_view>

namespace bench {

// The fewest bytes a terminal needs to show a text at a place on the screen.
struct LeastBytes {
    // With the colours the text wants already set: the cursor move and the text.
    std::size_t coloursSet = 0;
    // With one change of foreground and background on top.
    std::size_t oneColourChange = 0;
};

// One colour change for foreground and background together: SGR with two parameters.
inline constexpr std::string_view leastColourChange = "\033[97;41m";

// The shortest cursor move (CUP): "ESC [ row H" at column 1, where the column may be left out,
// and "ESC [ row ; column H" elsewhere.
std::size_t leastCursorMoveBytes(int row, int column);
LeastBytes leastBytesToShow(int row, int column, std::size_t textLength);

} // namespace bench
