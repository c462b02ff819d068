#pragma once

#include "console/base/Clock.hpp"
#include "console/keyboard/ControlString.hpp"
#include "console/keyboard/EscapeSequence.hpp"
#include "console/keyboard/InputCharacterSet.hpp"
#include "console/keyboard/KeyQueue.hpp"
#include "console/keyboard/PcKeys.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// A key as the PC keyboard gives it, or the break key.
struct DecodedKey {
    KeyText text; // empty for the break key
    bool isBreak = false;

    static DecodedKey breakKey() { return {{}, true}; }
    bool operator==(const DecodedKey &) const = default;
};

// A character typed as text (never an editing key): its code page character (a glyphKey for the
// glyph of a control code), or the key without a PC code for one the code page lacks.
KeyText typedCharacterKey(char32_t character);

// A key string of the terminal's description: the escape sequence its key sends.
struct TerminalKeyString {
    std::string sequence;
    NamedKey key;
    Modifiers modifiers;
};

// What the decoder is told of the terminal besides its key strings.
struct KeyDecoderSettings {
    // The terminal sends a line feed (0A) for Enter, its keypad's Enter at least: 0A is then
    // Enter (13) and no longer Ctrl-Enter (10).
    bool lineFeedIsEnter = false;
    InputCharacterSet characterSet = InputCharacterSet::utf8;
};

// Turns the bytes a terminal sends into PC keys: characters become their code page
// characters, escape sequences their keys, and Ctrl-C is the break key. Every byte counts:
// one that is no character is a key of its own (the key without a PC code), and nothing
// after it is lost. A control string or a mouse report is one key without a PC code,
// however long. The keys come out the same however the bytes are split into reads.
//
// An Esc, an unfinished escape sequence, control string or character is held until the next
// byte tells what it is, or until no byte has come for the Esc wait: then a lone Esc is the
// Esc key, Esc with the start of a sequence or string is Alt with that key, and an unfinished
// character is no character.
class KeyDecoder {
public:
    explicit KeyDecoder(Duration escapeWait, std::vector<TerminalKeyString> terminalKeys = {},
                        KeyDecoderSettings settings = {});

    std::vector<DecodedKey> decode(std::string_view bytes, TimePoint now);
    // Gives what is held once its wait is over.
    std::vector<DecodedKey> expire(TimePoint now);
    // When what is held is given as it stands, if anything is held.
    std::optional<TimePoint> deadline() const;

private:
    enum class State : std::uint8_t {
        ground,
        escape,              // after an Esc
        escapeEscape,        // after two: Esc, or Alt with a sequence
        sequence,            // inside an escape sequence
        character,           // inside a UTF-8 character
        controlString,       // inside a control string
        controlStringEscape, // after an Esc inside a control string
    };

    void take(unsigned char byte);
    void takeInGround(unsigned char byte);
    void takeAfterEscape(unsigned char byte);
    void takeAfterTwoEscapes(unsigned char byte);
    void takeInSequence(unsigned char byte);
    void takeInCharacter(unsigned char byte);
    void takeInControlString(unsigned char byte);
    void takeAfterEscapeInControlString(unsigned char byte);
    void startSequence(Introducer introducer, bool alt, bool fromEscape = true);
    void finishSequence();
    // introducer: the byte after the Esc, or 0 for the string's 8-bit introducer.
    void startControlString(unsigned char introducer);
    // The string's one key, unless it was given when the string grew too long.
    void finishControlString();
    // Gives what is held as it stands and goes back to the ground state.
    void flush();
    void flushControlString();

    void give(KeyText key);
    // Ctrl-C, however the terminal sends it, is the break key.
    void giveBreak();
    void giveBackspace();
    // A key reported by a sequence: Ctrl-C among them (`CSI 99;5u`) is the break key too.
    void giveKeyOrBreak(KeyText key);
    // A character the terminal sent as text (never an editing key) or an 8-bit control.
    void giveCharacter(char32_t character);

    Duration escapeWait_;
    std::vector<TerminalKeyString> terminalKeys_;
    KeyDecoderSettings settings_;
    std::vector<DecodedKey> out_;

    State state_ = State::ground;
    TimePoint lastByteAt_{};
    EscapeSequence sequence_;
    ControlString controlString_;
    unsigned char stringIntroducer_ = 0;
    char32_t character_ = 0;
    int continuationBytesLeft_ = 0;
    unsigned char lowestNext_ = 0;
    unsigned char highestNext_ = 0;
};

void deliver(const std::vector<DecodedKey> &keys, KeyQueue &queue);

} // namespace console
