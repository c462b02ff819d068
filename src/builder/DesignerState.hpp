#pragma once

#include "builder/CodeCatalogue.hpp"
#include "builder/EchoStrip.hpp"
#include "builder/PromptParts.hpp"
#include "console/Console.hpp"
#include "console/HostFileRewrite.hpp"
#include "console/files/TextFiles.hpp"
#include "dosprompt/DosModel.hpp"

#include <string>

namespace builder {

// The colours chosen so far in one run of the colour chooser; 0 while not chosen.
struct ChosenColours {
    int foregroundCode = 0;
    int backgroundCode = 0;
};

// Everything the program holds for the whole run.
struct DesignerState {
    DesignerState(console::Console &console, console::TextFiles &files,
                  console::HostFileRewrite *configuration,
                  const dosprompt::DosModel &dos = dosprompt::msDos)
        : console(console), files(files), configuration(configuration), dos(dos) {}

    console::Console &console;
    console::TextFiles &files;
    // The DOSBox-X configuration whose [autoexec] takes the line instead of \AUTOEXEC.BAT;
    // none without one.
    console::HostFileRewrite *configuration;
    // The DOS the line is for.
    const dosprompt::DosModel &dos;
    CodeCatalogue catalogue;
    PromptParts prompt;
    EchoStrip strip;
    ChosenColours chosenColours;
    std::string fileName;
};

} // namespace builder
