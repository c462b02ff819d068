#pragma once

#include "console/screen/Screen.hpp"

#include <string>

namespace testing_support {

// A row's text with trailing blanks removed.
std::string trimmedRow(const console::Screen &screen, int row);
// The characters at row, columns first to first + length - 1.
std::string textAt(const console::Screen &screen, int row, int column, int length);
// True when every cell of the row range has this foreground and background.
bool rowsHaveColours(const console::Screen &screen, int firstRow, int lastRow, int foreground,
                     int background);

} // namespace testing_support
