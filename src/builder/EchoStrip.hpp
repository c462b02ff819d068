#pragma once

#include <string_view>

namespace builder {

struct DesignerState;

inline constexpr int echoStripFirstRow = 15;
inline constexpr int echoStripLastRow = 24;

// Where the next echo goes on rows 15 to 24.
struct EchoStrip {
    int echoRow = echoStripFirstRow;
    int echoColumn = 1;
};

// Shows a description followed by "+" at the strip's next place: an echo that does not fit
// in the rest of its row starts the next row, and one that would need row 25 blanks the strip
// and starts again at row 15. An echo is never split over two rows.
void echoOnStrip(DesignerState &state, std::string_view description);

} // namespace builder
