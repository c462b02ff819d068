#pragma once

namespace builder {

struct DesignerState;

// Echoes menu entry keyCode (1 to 22) on the strip and stores its part, "$" and the entry's code;
// entry 22 hands over to the colour chooser, which stores the colour part itself.
void addEntry(DesignerState &state, int keyCode);

} // namespace builder
