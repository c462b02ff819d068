#pragma once

#include "console/screen/Screen.hpp"

#include <string>

namespace testing_support {

// An expected-screen file from tests/e2e/expected, without its comment lines ('#'): the
// screens as a terminal shows them, which the end-to-end tests compare the program's with.
std::string expectedScreen(const std::string &fileName);

// The glyph rows of a described screen ("glyphs:" and a row between bars for each screen row),
// without its colours and attributes.
std::string glyphRows(const std::string &described);

// The screen model's glyph rows as a described screen has them.
std::string glyphRows(const console::Screen &screen);

} // namespace testing_support
