#pragma once

#include "builder/CodeCatalogue.hpp"
#include "builder/EchoStrip.hpp"
#include "builder/FixedTexts.hpp"
#include "builder/PromptParts.hpp"
#include "console/Console.hpp"
#include "console/files/TextFiles.hpp"
#include "dosprompt/DosModel.hpp"

#include <string>

namespace builder {

// The colours picked so far in one run of the colour chooser; 0 while not chosen.
struct ColourChoice {
    int foregroundCode = 0;
    int backgroundCode = 0;
};

// Everything the program holds for the whole run.
struct DesignerState {
    DesignerState(console::Console &console, console::TextFiles &files,
                  const dosprompt::DosModel &dos = dosprompt::msDos)
        : console(console), files(files), dos(dos) {}

    console::Console &console;
    console::TextFiles &files;
    // The DOS the line is for.
    const dosprompt::DosModel &dos;
    CodeCatalogue catalogue;
    FixedTexts texts;
    PromptParts prompt;
    EchoStrip strip;
    ColourChoice colourChoice;
    std::string fileName;
};

} // namespace builder
