#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// Writes one line for the shell, "prompt-designer: " and the message, on the stream, in the
// character set the screens use and with no control character in it; where memory has run out
// the message goes as it is, so that it can still say so.
void writeForTheShell(std::FILE *stream, std::string_view message);
// A text for the shell (the explanation), as the lines above are written.
std::string textForTheShell(std::string_view text);

} // namespace cli
