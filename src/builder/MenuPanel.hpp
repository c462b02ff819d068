#pragma once

namespace builder {

struct DesignerState;

inline constexpr int firstMenuRow = 3;
inline constexpr int lastMenuRow = 13;
// Where the instruction line starts on row 1.
inline constexpr int instructionColumn = 9;

// The instruction line on row 1 and the 22 lettered entries in two columns on rows 3 to 13.
void drawMenuPanel(DesignerState &state);

// Clears one row of the panel (3 to 13) and writes its two entries again.
void drawMenuRow(DesignerState &state, int row);

} // namespace builder
