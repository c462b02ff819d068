#pragma once

#include <string>
#include <string_view>

namespace console {

// Whether a terminal of the type takes xterm's request to give its window a size in rows and
// columns (CSI 8 ; rows ; columns t): xterm and the terminals that call themselves xterm,
// and rxvt. Each may still refuse it (xterm does unless allowWindowOps is set), and a
// terminal of another type may show it as text.
bool takesWindowSizeRequest(std::string_view terminalType);

std::string windowSizeRequest(int rows, int columns);

} // namespace console
