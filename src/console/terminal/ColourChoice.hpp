#pragma once

#include <cstdint>

namespace console {

// Which colours the screens are drawn in: the PC text palette's own, as 24-bit colour, or
// the terminal's palette colours of the same numbers. By default the PC's wherever the
// terminal is known to show 24-bit colour.
enum class ColourChoice : std::uint8_t { automatic, pc, terminal };

} // namespace console
