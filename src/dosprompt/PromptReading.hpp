#pragma once

#include "dosprompt/AnsiSequence.hpp"
#include "dosprompt/DosCodes.hpp"
#include "dosprompt/DosModel.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dosprompt {

enum class PromptCommandKind {
    text,               // characters shown as they are
    code,               // a "$" code DOS expands
    unknownCode,        // a "$" and a character DOS does not know: nothing
    lastCodeMark,       // a "$" at the very end: nothing
    loneEscape,         // an escape with no "[" after it: the driver drops it (and with some
                        // drivers the character after it)
    sequence,           // a control sequence of the console driver, whole
    unfinishedSequence, // a control sequence the text ends in, or a code that DOS writes
                        // something of the machine's for: it takes in what DOS writes next
};

// One step of what DOS does with a PROMPT text, as the text has it.
struct PromptCommand {
    PromptCommandKind kind = PromptCommandKind::text;
    std::string written; // as it stands in the PROMPT text
    // What DOS writes for it where that does not depend on the machine: the text, a code's
    // fixed characters, a sequence's characters (with any of its last code's characters that
    // come after the sequence's end).
    std::string output;
    const DosCodeEntry *code = nullptr; // for a code
    AnsiSequence sequence;              // for a sequence, and as far as an unfinished one got
    std::size_t sequenceLength = 0;     // how much of output the sequence is

    bool operator==(const PromptCommand &) const = default;
};

// The one reading of a PROMPT text, which the preview carries out and the explanation
// describes: each run of text, each code, each control sequence whole (written with "$e" or a
// raw escape, its characters from text or from codes that write fixed characters).
// Codes and sequences are those of the DOS.
std::vector<PromptCommand> readPrompt(std::string_view promptText, const DosModel &dos = msDos);

} // namespace dosprompt
