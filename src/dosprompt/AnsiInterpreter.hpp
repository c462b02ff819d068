#pragma once

#include "console/screen/Screen.hpp"
#include "dosprompt/AnsiCommands.hpp"
#include "dosprompt/AnsiSequence.hpp"
#include "dosprompt/PromptReading.hpp"

#include <cstdint>
#include <string_view>

namespace dosprompt {

// What DOS with its console driver (by default MS-DOS 6.22's ANSI.SYS) makes of a PROMPT text's
// commands and the characters written to the console, carried out on the 80x25 screen model: the
// kernel expands tabs, the driver carries out its control sequences (colours and attributes, cursor
// position, moves, save and restore, clear screen, clear to end of line, the wrap mode) and
// writes every other character with the current attribute, wrapping at column 80 and
// scrolling all 25 rows at the bottom.
class AnsiInterpreter {
public:
    explicit AnsiInterpreter(console::Screen &screen, const ConsoleDriver &driver = ansiSys);

    // Carries out one command of the reading; output is what DOS writes for it (for a code
    // that shows something of the machine's, what it shows there).
    void carryOut(const PromptCommand &command, std::string_view output);
    // Characters written to the console, read by the driver as they come.
    void write(std::string_view characters);

private:
    void kernelOutput(std::uint8_t code);
    void countColumn(std::uint8_t code);
    void driverOutput(std::uint8_t code);
    void perform(const AnsiSequence &sequence);
    void characterOut(std::uint8_t code);
    void lineFeed();
    void selectGraphicRendition(const AnsiSequence &sequence);
    void setMode(const AnsiSequence &sequence, bool set);
    void setAttribute(std::uint8_t attribute);

    console::Screen &screen_;
    const ConsoleDriver &driver_;
    AnsiSequenceReader reader_;
    std::uint8_t attribute_;
    bool wrap_ = true;
    int kernelColumn_ = 0;
    int savedRow_ = 1;
    int savedColumn_ = 1;
};

} // namespace dosprompt
