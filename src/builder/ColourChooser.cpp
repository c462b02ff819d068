#include "builder/ColourChooser.hpp"

namespace builder {

void runColourChooser(DesignerState &) {}

} // namespace builder
