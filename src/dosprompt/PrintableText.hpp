#pragma once

#include <string>
#include <string_view>

namespace dosprompt {

// A text of code page characters made safe and readable on a UTF-8 terminal: control
// characters as ^X (the escape as ^[), characters 128 to 255 as their code page glyphs.
std::string printable(std::string_view text);

} // namespace dosprompt
