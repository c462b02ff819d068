#pragma once

#include <string>

namespace builder {

struct DesignerState;

// Lets the user pick a foreground and a background colour, stores the colour part and draws
// the menu again.
void runColourChooser(DesignerState &state);

// A number's decimal digits without sign, blank or leading zeros.
std::string bareNumber(int n);

} // namespace builder
