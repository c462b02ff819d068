#pragma once

namespace builder {

struct DesignerState;

// The instruction line on row 1 and the 22 lettered entries in two columns on rows 3 to 13.
void drawMenuPanel(DesignerState &state);

} // namespace builder
