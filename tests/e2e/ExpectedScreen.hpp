#pragma once

#include "ExpectedScreens.hpp"
#include "pty/ScreenSnapshot.hpp"

#include <set>
#include <string>

namespace e2e {

using pty::CursorShape;
using pty::describeScreen;
using pty::ScreenSnapshot;
using pty::SnapshotCell;
using pty::TerminalColour;
using pty::utf8;

using testing_support::expectedScreen;
using testing_support::glyphRows;

// Where the shown screen first differs from the expected one cell for cell, outside the rows
// left out: the place and both screens; empty when every other cell is the same.
std::string cellDifference(const ScreenSnapshot &shown, const ScreenSnapshot &expected,
                           const std::set<int> &rowsLeftOut = {});

} // namespace e2e
