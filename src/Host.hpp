#pragma once

// The one place that chooses the platform the program runs on: everything else of the program
// is the same on every system.
#ifdef _WIN32
#include "console/windows/WindowsHost.hpp"
#else
#include "console/terminal/PosixHost.hpp"
#endif
