#pragma once

namespace builder {

struct DesignerState;

// Lets the user pick a foreground and a background colour, stores the colour part and draws
// the menu again.
void runColourChooser(DesignerState &state);

// Whether a colour part fits the DOS's line (fitsTheDosLine): every colour part is as long as
// any other, so this is known before the colours are chosen.
bool colourPartFits(const DesignerState &state);

} // namespace builder
