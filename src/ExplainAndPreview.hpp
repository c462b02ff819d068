#pragma once

#include "console/terminal/ColourChoice.hpp"
#include "dosprompt/PromptFile.hpp"

#include <optional>
#include <string>
#include <variant>

namespace explainandpreview {

// The host directory that is drive C:: the one named by --drive, else the one the program
// starts in; or why the named one cannot be.
std::variant<std::string, dosprompt::PromptFileProblem>
driveRoot(const std::optional<std::string> &drive);

// The prompt in force after the named batch file (by default \AUTOEXEC.BAT) has run: a DOS
// name on the drive, or a host path where the name holds a "/". A name that gives no file
// says what stands there instead, if anything.
// The file is read as the DOS reads it.
std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const std::string &driveRoot, const std::optional<std::string> &name,
              const dosprompt::DosModel &dos);

// What --explain prints for the prompt, read as the DOS reads it.
std::string explanation(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos);

// Shows the prompt full-screen on the terminal, as the DOS draws it, until a key is pressed;
// the exit status.
int runPreview(const dosprompt::PromptLine &prompt, console::ColourChoice colours,
               const dosprompt::DosModel &dos);

} // namespace explainandpreview
