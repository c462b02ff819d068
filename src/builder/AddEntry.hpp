#pragma once

#include <string_view>

namespace builder {

struct DesignerState;

// Echoes menu entry keyCode (1 to 22) on the strip and stores its part, "$" and the entry's
// code; entry 22 hands over to the colour chooser, which stores the colour part itself. A part
// that would make the line too long for the DOS, a colour part too, is refused with a beep
// instead, before anything is echoed or the chooser opens.
void addEntry(DesignerState &state, int keyCode);

// Whether the line with the part added is one the DOS runs, where a longer one would stop
// the whole batch file (FreeDOS's "Line too long"); a DOS that cuts a long line runs it.
bool fitsTheDosLine(const DesignerState &state, std::string_view part);

} // namespace builder
