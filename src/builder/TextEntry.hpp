#pragma once

namespace builder {

struct DesignerState;

// Reads a line of the user's own text on row 1 and adds it as a part.
void runTextEntry(DesignerState &state);

} // namespace builder
