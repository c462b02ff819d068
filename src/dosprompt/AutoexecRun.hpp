#pragma once

#include "dosprompt/PromptLine.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosprompt {

// What running a DOSBox-X configuration's [autoexec] section does to the prompt, step by step:
// its PROMPT commands, and the batch files it runs with CALL, which may set one too.
struct AutoexecStep {
    enum class Kind {
        prompt,         // a PROMPT command of the section
        call,           // a CALL of a batch file on a drive mounted from a named folder
        unfollowedCall, // a CALL whose file cannot be found from the section alone
    };
    Kind kind = Kind::prompt;
    std::string command;              // as DOSBox-X keeps it
    std::optional<PromptLine> prompt; // prompt: what it sets
    std::string folder;               // call: the host folder mounted as the drive
    std::string drive;                // call: the drive letter, upper case
    std::string dosName;              // call: the file's DOS name from the drive's root
    std::string reason;               // unfollowedCall: why, to go after "not followed: "
};

// The steps of the configuration's [autoexec] in the order DOSBox-X runs them, up to an "exit".
// Drives are known from "mount X FOLDER" lines (home the folder "~" stands for, as DOSBox-X
// expands it); the current drive from "X:" lines; the current folder is each drive's root
// until a "cd", after which a CALL by a name without a root there is not followed.
// PROMPT lines are read by the rules of the DOS the line is for.
std::vector<AutoexecStep> autoexecSteps(std::string_view configuration, std::string_view home,
                                        const DosModel &dos = dosBoxX);

} // namespace dosprompt
