#pragma once

#include "builder/PromptParts.hpp"
#include "dosprompt/DosModel.hpp"

#include <optional>
#include <string>

namespace builder {

enum class NoticeStream { standardOutput, standardError };

// One line for the shell once the program's screen is gone.
struct EndNotice {
    NoticeStream stream;
    std::string text;
};

// Where the saved file went on the host (and, for a line longer than the DOS runs, its length
// and where the DOS cuts it); or else the PROMPT line designed so far, so that no design is
// lost whatever ended the program; nothing when no part was chosen.
std::optional<EndNotice> endNotice(const PromptParts &prompt,
                                   const std::optional<std::string> &savedHostPath,
                                   const dosprompt::DosModel &dos = dosprompt::msDos);

} // namespace builder
