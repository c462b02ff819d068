#pragma once

#include "console/keyboard/Keys.hpp"
#include "console/screen/Screen.hpp"

#include <vector>

namespace bench {

// The screens the real program shows when it is given these keys one at a time: the start
// screen first, then the screen after each key.
std::vector<console::Screen> recordScreens(const std::vector<console::KeyText> &keys);

} // namespace bench
