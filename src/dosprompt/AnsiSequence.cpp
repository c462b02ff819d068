/*
 * Reads console output one character at a time with four states: plain text, just after an escape,
 * among parameters, and inside a quoted string. The two methods share state_ and sequence_, and
 * the parameters state is handed on to parameterCharacter(), which ends a sequence. The finished
 * sequence stays readable until the next escape and bracket reset it.
 */
#include "dosprompt/AnsiSequence.hpp"

#include "dosprompt/DosCodes.hpp"

namespace dosprompt {

namespace {

constexpr int decimalBase = 10;

bool isDigit(std::uint8_t code) {
    return code >= '0' && code <= '9';
}

bool isQuote(std::uint8_t code) {
    return code == '"' || code == '\'';
}

} // namespace

AnsiSequenceReader::Step AnsiSequenceReader::take(std::uint8_t code) {
    switch (state_) {
    case State::text:
        if (code == static_cast<std::uint8_t>(escapeCharacter)) {
            state_ = State::escape;
            return Step::held;
        }
        return Step::character;
    case State::escape:
        // Without its bracket the escape is dropped and the character read afresh.
        if (code == static_cast<std::uint8_t>(controlSequenceIntroducer)) {
            sequence_ = AnsiSequence{};
            state_ = State::parameters;
            return Step::held;
        }
        state_ = State::text;
        // state_ is already text here, so the second call cannot come back to this case.
        return escapeTakesNextCharacter_ ? Step::dropped : take(code);
    case State::parameters:
        return parameterCharacter(code);
    case State::quoted:
        if (code == quote_) {
            state_ = State::parameters;
        } else if (sequence_.parameters.size() < parameterLimit_) {
            // The last parameter is the open one: the character overwrites it and a new 0 is
            // opened, so "ab" leaves 'a', 'b', 0.
            sequence_.parameters.back() = code;
            sequence_.parameters.push_back(0);
        }
        return Step::held;
    }
    return Step::character;
}

AnsiSequenceReader::Step AnsiSequenceReader::parameterCharacter(std::uint8_t code) {
    std::vector<std::uint8_t> &parameters = sequence_.parameters;
    if (code == ';') {
        if (parameters.size() < parameterLimit_) {
            parameters.push_back(0);
        }
    } else if (isDigit(code)) {
        // Kept in one byte, so 300 ends up as 44.
        parameters.back() =
            static_cast<std::uint8_t>(parameters.back() * decimalBase + (code - '0'));
    } else if (isQuote(code)) {
        quote_ = code;
        state_ = State::quoted;
    } else if (code != '=' && code != '?') {
        sequence_.command = code;
        state_ = State::text;
        return Step::sequence;
    }
    return Step::held;
}

} // namespace dosprompt
