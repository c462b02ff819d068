#pragma once

#include "console/files/DosDrive.hpp"
#include "console/terminal/ColourChoice.hpp"
#include "dosprompt/PromptFile.hpp"

#include <optional>
#include <string>
#include <variant>

namespace explainandpreview {

// The prompt in force after the named batch file (by default \AUTOEXEC.BAT) has run: a DOS
// name on the drive, or a host path where the name holds a "/". A name that gives no file
// says what stands there instead, if anything.
std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const console::DosDrive &drive, const std::optional<std::string> &name);

// What --explain prints for the prompt.
std::string explanation(const dosprompt::PromptLine &prompt);

// Shows the prompt full-screen on the terminal until a key is pressed; the exit status.
int runPreview(const dosprompt::PromptLine &prompt, console::ColourChoice colours);

} // namespace explainandpreview
