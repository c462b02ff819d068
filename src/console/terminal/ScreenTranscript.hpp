#pragma once

#include "console/screen/Screen.hpp"

#include <string>

namespace console {

// The screen's rows as UTF-8 text lines, each without its trailing blanks, up to the last row
// that is not blank: what stays readable on the terminal after the program has ended.
std::string screenTranscript(const Screen &screen);

} // namespace console
