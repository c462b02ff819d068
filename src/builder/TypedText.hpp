#pragma once

#include "dosprompt/DosModel.hpp"

#include <string>
#include <string_view>

namespace builder {

// The PROMPT text that makes the DOS show a typed text as it was typed, but for the codes
// typed in it. In a batch file's command line DOS takes ">" and "<" as redirections and "|" as
// a pipe, and "%" starts a variable: so the first three are saved as the codes that print them
// ($g, $l, $b) and "%" is doubled (twice over for a DOS that reads it again as it shows the
// prompt). A "$" with no code letter after it in the text (at its end, or before one of those
// four) is saved as "$$", so that it neither joins the next part into a code nor makes a code
// of the character after it. "/?" gets a code that shows nothing between its two characters,
// so that no DOS takes it for PROMPT's help.
std::string promptTextShowing(std::string_view typed,
                              const dosprompt::DosModel &dos = dosprompt::msDos);

} // namespace builder
