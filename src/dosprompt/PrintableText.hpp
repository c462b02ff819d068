#pragma once

#include <string>
#include <string_view>

namespace dosprompt {

// A text of code page characters made safe and readable on a UTF-8 terminal: control
// characters as ^X (the escape as ^[), characters 128 to 255 as their code page glyphs.
std::string printable(std::string_view text);
// A text of the host (an argument, a host path: UTF-8 as typed) made safe to print: control
// characters as ^X, the C1 controls (bytes 128 to 159 on their own, U+0080 to U+009F in UTF-8)
// as M-^X, every other byte as it is.
std::string withControlsShown(std::string_view text);

} // namespace dosprompt
