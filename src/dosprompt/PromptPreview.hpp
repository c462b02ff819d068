#pragma once

#include "console/screen/Screen.hpp"
#include "dosprompt/PromptExpansion.hpp"

#include <string_view>

namespace dosprompt {

// How many times Enter is pressed at the empty command line after the first prompt.
inline constexpr int previewEnters = 2;

// The DOS screen with the prompt in force, as the DOS shows it: cleared light grey on black, the
// prompt, then for each Enter at the empty command line a line end and the prompt again. The cursor
// shows where typing would go.
console::Screen previewScreen(std::string_view promptText, const DosMachine &machine,
                              const DosModel &dos = msDos);

} // namespace dosprompt
