#pragma once

namespace bench {

class PtyDisplay;

// The benchmarks on a pseudo-terminal run on this display; it must exist while they run.
void useDisplay(PtyDisplay &display);
PtyDisplay &shownOn();

} // namespace bench
