#pragma once

namespace bench {

class PtyDisplay;

// The drawing benchmarks draw through this display; it must exist while they run.
void useDisplay(PtyDisplay &display);

} // namespace bench
