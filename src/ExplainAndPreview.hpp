#pragma once

#include "console/base/Clock.hpp"
#include "console/files/DosDrive.hpp"
#include "console/screen/Screen.hpp"
#include "dosprompt/AutoexecPrompt.hpp"
#include "dosprompt/PromptFile.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace explainandpreview {

// The prompt in force after the named batch file (by default \AUTOEXEC.BAT) has run: a DOS
// name on the drive, or a host path where the name holds a "/". A name that gives no file
// says what stands there instead, if anything.
// The file is read as the DOS reads it.
std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const console::DosDrive &drive, const std::optional<std::string> &name,
              const dosprompt::DosModel &dos);

// The prompt --explain and --preview show: the one in force after the DOSBox-X
// configuration's [autoexec] has run, with what the reading says of it, where there is one
// (--conf); else the one promptOnDrive finds, read as the DOS reads it, without notes.
std::variant<dosprompt::AutoexecPrompt, dosprompt::PromptFileProblem>
promptToShow(const console::DosDrive &drive, const std::optional<std::string> &name,
             const std::optional<std::string> &configurationPath, const dosprompt::DosModel &dos);

// The notes, one line each, as --explain prints them before the explanation.
std::string notesText(const std::vector<std::string> &notes);

// What --explain prints for the prompt, read as the DOS reads it.
std::string explanation(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos);

// What --preview shows for the prompt, as the DOS draws it, its clock codes read from the clock.
console::Screen previewScreen(const dosprompt::PromptLine &prompt, const console::Clock &clock,
                              const dosprompt::DosModel &dos);

} // namespace explainandpreview
