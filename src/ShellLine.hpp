#pragma once

#include <cstdio>
#include <string_view>

namespace cli {

// Writes one line for the shell, "prompt-designer: " and the message, on the stream; allocates
// nothing, so that it can also say that memory ran out.
void writeForTheShell(std::FILE *stream, std::string_view message);

} // namespace cli
