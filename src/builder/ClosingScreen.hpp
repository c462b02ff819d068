#pragma once

#include <string>

namespace builder {

struct DesignerState;

inline constexpr std::size_t creditLineLength = 71;

// The program's name and version, exactly 71 characters.
std::string creditLine();

// The reminder about ANSI.SYS and the file name; waits for any key, the break key too, and
// ends the program.
[[noreturn]] void runClosingScreen(DesignerState &state);

} // namespace builder
