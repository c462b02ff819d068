#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dosprompt {

// After the escape, the character that starts a control sequence of the driver.
inline constexpr char controlSequenceIntroducer = '[';

// A control sequence as the console driver keeps it: its parameters, each one byte (so large
// numbers wrap around, and each character of a quoted string is one), and its final character.
struct AnsiSequence {
    std::vector<std::uint8_t> parameters{0};
    std::uint8_t command = 0;

    bool operator==(const AnsiSequence &) const = default;
};

// ANSI.SYS keeps a bounded parameter buffer; what goes beyond it is dropped.
inline constexpr std::size_t ansiParameterLimit = 64;

// How the console driver reads the characters written to it, one at a time: an escape and
// "[" start a sequence, digits and ";" make its parameters, a quoted string gives a parameter
// for each of its characters, "=" and "?" are mode prefixes with no meaning of their own, and
// any other character ends it as its command. An escape without "[" after it is dropped.
class AnsiSequenceReader {
public:
    enum class Step {
        character, // not part of a sequence: the driver shows it
        held,      // taken into the sequence being read
        sequence,  // the sequence's command: sequence() holds it whole
        dropped,   // taken with the escape before it, which had no "[": both dropped
    };

    // How many parameters the driver keeps, and whether an escape without "[" takes the
    // character after it along (else the character is read afresh).
    explicit AnsiSequenceReader(std::size_t parameterLimit = ansiParameterLimit,
                                bool escapeTakesNextCharacter = false)
        : parameterLimit_(parameterLimit), escapeTakesNextCharacter_(escapeTakesNextCharacter) {}

    Step take(std::uint8_t code);
    // The sequence read so far, or the one just ended.
    const AnsiSequence &sequence() const { return sequence_; }
    // Whether an escape was taken and its "[" has not come yet.
    bool afterEscape() const { return state_ == State::escape; }
    // Whether characters are being taken into a sequence (an escape, its parameters).
    bool holding() const { return state_ != State::text; }

private:
    enum class State { text, escape, parameters, quoted };

    Step parameterCharacter(std::uint8_t code);

    std::size_t parameterLimit_;
    bool escapeTakesNextCharacter_;
    State state_ = State::text;
    AnsiSequence sequence_;
    std::uint8_t quote_ = 0;
};

} // namespace dosprompt
