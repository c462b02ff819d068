#pragma once

#include "console/files/FileSystem.hpp"
#include "dosprompt/PromptFile.hpp"
#include "dosprompt/PromptLine.hpp"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dosprompt {

// The prompt in force once DOSBox-X has run a configuration's [autoexec] section, and what the
// reading says of the way it went there, one line each: the batch file the prompt comes from,
// and each CALL it could not follow.
struct AutoexecPrompt {
    PromptLine prompt;
    std::vector<std::string> notes;
};

// Reads the configuration at the host path, and every batch file its section runs with CALL
// from a drive it mounts from a named folder (home: the folder "~" stands for), their PROMPT
// lines by the rules of the DOS the line is for. Only reads.
std::variant<AutoexecPrompt, PromptFileProblem>
loadAutoexecPrompt(console::FileSystem &fileSystem, const std::string &configurationPath,
                   std::string_view home, const DosModel &dos = dosBoxX);

} // namespace dosprompt
