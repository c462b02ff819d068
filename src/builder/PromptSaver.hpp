#pragma once

namespace builder {

struct DesignerState;

// Writes the PROMPT line where the user asks and ends the program; never returns.
[[noreturn]] void runPromptSaver(DesignerState &state);

} // namespace builder
