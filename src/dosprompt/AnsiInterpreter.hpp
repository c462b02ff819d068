#pragma once

#include "console/screen/Screen.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dosprompt {

// After the escape, the character that starts a control sequence of the driver.
inline constexpr char controlSequenceIntroducer = '[';
// The screen mode that "h" switches on and "l" off: going on at the next row past column 80.
inline constexpr int wrapMode = 7;

// What DOS 6.22 with its ANSI console driver makes of characters written to the console,
// carried out on the 80x25 screen model: the kernel expands tabs, the driver carries out its
// escape sequences (colours and attributes, cursor position, moves, save and restore, clear
// screen, clear to end of line, the wrap mode) and writes every other character with the
// current attribute, wrapping at column 80 and scrolling all 25 rows at the bottom.
class AnsiInterpreter {
public:
    explicit AnsiInterpreter(console::Screen &screen);

    void write(std::string_view characters);

private:
    enum class State { text, escape, parameters, quoted };

    void kernelOutput(std::uint8_t code);
    void driverOutput(std::uint8_t code);
    void parameterCharacter(std::uint8_t code);
    void carryOut(std::uint8_t command);
    void characterOut(std::uint8_t code);
    void lineFeed();
    void selectGraphicRendition();
    void setAttribute(std::uint8_t attribute);
    // The first parameter, with 0 (or none) counting as 1.
    int count() const;
    int parameter(std::size_t index) const;

    console::Screen &screen_;
    std::uint8_t attribute_;
    bool wrap_ = true;
    int kernelColumn_ = 0;
    State state_ = State::text;
    std::vector<std::uint8_t> parameters_;
    std::uint8_t quote_ = 0;
    int savedRow_ = 1;
    int savedColumn_ = 1;
};

} // namespace dosprompt
