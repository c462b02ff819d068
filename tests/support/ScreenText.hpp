#pragma once

#include "console/screen/Screen.hpp"

#include <string>

namespace testing_support {

// The characters of one row, 80 bytes.
std::string rowText(const console::Screen &screen, int row);
// A row's text with trailing blanks removed.
std::string trimmedRow(const console::Screen &screen, int row);
// The characters at row, columns first to first + length - 1.
std::string textAt(const console::Screen &screen, int row, int column, int length);
// True when every cell of the row range has this foreground and background.
// True when every cell of the one screen is the same as that cell of the other.
bool sameCells(const console::Screen &a, const console::Screen &b);
bool rowsHaveColours(const console::Screen &screen, int firstRow, int lastRow, int foreground,
                     int background);

} // namespace testing_support
