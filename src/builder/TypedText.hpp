#pragma once

#include <string>
#include <string_view>

namespace builder {

// The PROMPT text that makes DOS show a typed text as it was typed. In a batch file's command
// line DOS takes ">" and "<" as redirections and "|" as a pipe, and "%" starts a variable: so
// the first three are saved as the codes that print them ($g, $l, $b) and "%" is doubled.
std::string promptTextShowing(std::string_view typed);

} // namespace builder
