#pragma once

#include "console/Terminal.hpp"

namespace bench {

// The real program from start-up on this terminal, drive C: in the temporary directory, until
// it ends. Whatever else the terminal throws to end a run early reaches the caller.
void runDesigner(console::Terminal &terminal);

} // namespace bench
