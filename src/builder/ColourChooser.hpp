#pragma once

namespace builder {

struct DesignerState;

// Lets the user pick a foreground and a background colour, stores the colour part and draws
// the menu again.
void runColourChooser(DesignerState &state);

} // namespace builder
