#pragma once

#include "pty/ScreenSnapshot.hpp"

#include <string>

namespace e2e {

using pty::CursorShape;
using pty::describeScreen;
using pty::ScreenSnapshot;
using pty::SnapshotCell;
using pty::TerminalColour;
using pty::utf8;

// An expected-screen file from tests/e2e/expected, without its comment lines ('#').
std::string expectedScreen(const std::string &fileName);

} // namespace e2e
