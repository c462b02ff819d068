#pragma once

#include <string>
#include <string_view>

namespace builder {

// The PROMPT text that makes DOS show a typed text as it was typed, but for the codes typed
// in it. In a batch file's command line DOS takes ">" and "<" as redirections and "|" as a
// pipe, and "%" starts a variable: so the first three are saved as the codes that print them
// ($g, $l, $b) and "%" is doubled. A "$" with no code letter after it in the text (at its end,
// or before one of those three) is saved as "$$", so that it neither joins the next part into
// a code nor makes a code of the character after it.
std::string promptTextShowing(std::string_view typed);

} // namespace builder
