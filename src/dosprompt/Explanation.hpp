#pragma once

#include "dosprompt/DosModel.hpp"
#include "dosprompt/PromptLine.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dosprompt {

// One piece of a PROMPT text: as written, and what DOS with its ANSI driver does with it.
struct ExplainedPart {
    std::string written;
    std::string meaning;
    bool literal = false; // text shown as it is, which the explanation puts in quotes

    bool operator==(const ExplainedPart &) const = default;
};

// The pieces of a PROMPT text, as the one reading of it gives them: each "$" code, each escape
// sequence whole, each run of text.
// Meanings are the menu's words where the menu has the code, colours by the names a PC
// shows them under.
std::vector<ExplainedPart> explainPrompt(std::string_view promptText, const DosModel &dos = msDos);

// The command line, then one line for each piece (and under it, in brackets, what the other
// DOSes make of it where that differs), then for a line longer than a DOS keeps where it is
// cut: what --explain prints. Control characters
// show as ^X, characters 128 to 255 as their code page glyphs in UTF-8.
std::string explanationText(const PromptLine &prompt, const DosModel &dos = msDos);

} // namespace dosprompt
