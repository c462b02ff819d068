#include "console/keyboard/KeyDecoder.hpp"

#include "console/screen/Cp437.hpp"

#include <utility>

namespace console {

namespace {

// The 8-bit controls that begin escape sequences, as the 7-bit ESC [ and ESC O do.
constexpr char32_t controlSequenceIntroducer = 0x9B;
constexpr char32_t singleShiftThree = 0x8F;

// Ctrl-2 (Ctrl-@) types NUL, which the PC reports as the extended key 3.
constexpr unsigned char ctrlAtScanCode = 3;

struct Utf8Start {
    int continuationBytes;
    unsigned char lowestNext;  // the range of the first continuation byte that makes the
    unsigned char highestNext; // character neither overlong, a surrogate nor past U+10FFFF
    char32_t bits;
};

std::optional<Utf8Start> utf8Start(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return Utf8Start{1, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        const unsigned char lowest = byte == 0xE0 ? 0xA0 : 0x80;
        const unsigned char highest = byte == 0xED ? 0x9F : 0xBF;
        return Utf8Start{2, lowest, highest, static_cast<char32_t>(byte & 0x0F)};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        const unsigned char lowest = byte == 0xF0 ? 0x90 : 0x80;
        const unsigned char highest = byte == 0xF4 ? 0x8F : 0xBF;
        return Utf8Start{3, lowest, highest, static_cast<char32_t>(byte & 0x07)};
    }
    return std::nullopt;
}

// A code page glyph of a control code (1 to 31, 127): typed or pasted as a character it is
// that character, never the control key of its code.
bool isControlCodeGlyph(std::uint8_t code) {
    return (code >= 1 && code < firstPrintable) || code == deleteCode;
}

} // namespace

KeyText typedCharacterKey(char32_t character) {
    const auto code = cp437Code(character);
    if (!code) {
        return keyWithoutPcCode();
    }
    return isControlCodeGlyph(*code) ? glyphKey(*code) : ordinaryKey(*code);
}

KeyDecoder::KeyDecoder(Duration escapeWait, std::vector<TerminalKeyString> terminalKeys,
                       KeyDecoderSettings settings)
    : escapeWait_(escapeWait), settings_(settings) {
    // Only escape sequences are looked up: a description's single control characters (a
    // Backspace of ^H, a cursor key of ^J) are the characters themselves here.
    for (TerminalKeyString &key : terminalKeys) {
        if (key.sequence.size() >= 2 && key.sequence.front() == escapeCode) {
            terminalKeys_.push_back(std::move(key));
        }
    }
}

std::vector<DecodedKey> KeyDecoder::decode(std::string_view bytes, TimePoint now) {
    out_ = expire(now);
    for (const char byte : bytes) {
        take(static_cast<unsigned char>(byte));
    }
    if (!bytes.empty()) {
        lastByteAt_ = now;
    }
    return std::exchange(out_, {});
}

std::vector<DecodedKey> KeyDecoder::expire(TimePoint now) {
    std::vector<DecodedKey> given = std::exchange(out_, {});
    if (state_ != State::ground && now - lastByteAt_ >= escapeWait_) {
        flush();
        given.insert(given.end(), out_.begin(), out_.end());
        out_.clear();
    }
    return given;
}

std::optional<TimePoint> KeyDecoder::deadline() const {
    if (state_ == State::ground) {
        return std::nullopt;
    }
    return lastByteAt_ + escapeWait_;
}

void KeyDecoder::take(unsigned char byte) {
    if (byte == lineFeedCode && settings_.lineFeedIsEnter) {
        byte = carriageReturnCode;
    }
    switch (state_) {
    case State::ground:
        takeInGround(byte);
        break;
    case State::escape:
        takeAfterEscape(byte);
        break;
    case State::escapeEscape:
        takeAfterTwoEscapes(byte);
        break;
    case State::sequence:
        takeInSequence(byte);
        break;
    case State::character:
        takeInCharacter(byte);
        break;
    case State::controlString:
        takeInControlString(byte);
        break;
    case State::controlStringEscape:
        takeAfterEscapeInControlString(byte);
        break;
    }
}

void KeyDecoder::takeInGround(unsigned char byte) {
    if (byte == escapeCode) {
        state_ = State::escape;
        return;
    }
    if (byte == nulCode) {
        give(extendedKey(ctrlAtScanCode));
        return;
    }
    if (byte == ctrlCCode) {
        giveBreak();
        return;
    }
    if (byte == deleteCode) {
        // What terminals send for Backspace; the PC's Del is an escape sequence's key.
        giveBackspace();
        return;
    }
    if (byte < firstBeyondAscii) {
        give(ordinaryKey(byte));
        return;
    }
    if (settings_.characterSet != InputCharacterSet::utf8) {
        giveCharacter(singleByteCharacter(settings_.characterSet, byte).value_or(byte));
        return;
    }
    const auto start = utf8Start(byte);
    if (!start) {
        give(keyWithoutPcCode());
        return;
    }
    state_ = State::character;
    continuationBytesLeft_ = start->continuationBytes;
    lowestNext_ = start->lowestNext;
    highestNext_ = start->highestNext;
    character_ = start->bits;
}

void KeyDecoder::takeInCharacter(unsigned char byte) {
    if (byte < lowestNext_ || byte > highestNext_) {
        // The character ends here unfinished; the byte that ended it counts on its own.
        flush();
        take(byte);
        return;
    }
    character_ = character_ << 6 | (byte & 0x3F);
    lowestNext_ = 0x80;
    highestNext_ = 0xBF;
    if (--continuationBytesLeft_ == 0) {
        state_ = State::ground;
        giveCharacter(character_);
    }
}

void KeyDecoder::takeAfterEscape(unsigned char byte) {
    if (byte == '[') {
        startSequence(Introducer::csi, false);
    } else if (byte == 'O') {
        startSequence(Introducer::ss3, false);
    } else if (byte == escapeCode) {
        state_ = State::escapeEscape;
    } else if (startsControlString(byte)) {
        startControlString(byte);
    } else if (const auto alt = altKey(byte)) {
        state_ = State::ground;
        give(*alt);
    } else if (byte == ctrlCCode) {
        // Ctrl-Alt-C: the break key as ever.
        state_ = State::ground;
        giveBreak();
    } else if (byte >= firstPrintable && byte <= lastPrintable) {
        // Alt with a key the PC gives no Alt code for. ECMA-48 lets intermediate bytes follow
        // (ESC ( B), but no keyboard sends such sequences, and Alt with a symbol must not
        // swallow the key typed after it.
        state_ = State::ground;
        give(keyWithoutPcCode());
    } else {
        // A control character or the start of a character that has no Alt form: the Esc
        // was a key of its own.
        state_ = State::ground;
        give(ordinaryKey(escapeCode));
        take(byte);
    }
}

void KeyDecoder::takeAfterTwoEscapes(unsigned char byte) {
    if (byte == '[') {
        startSequence(Introducer::csi, true);
    } else if (byte == 'O') {
        startSequence(Introducer::ss3, true);
    } else {
        give(ordinaryKey(escapeCode));
        state_ = State::escape;
        takeAfterEscape(byte);
    }
}

void KeyDecoder::startSequence(Introducer introducer, bool alt, bool fromEscape) {
    state_ = State::sequence;
    sequence_ = EscapeSequence::started(introducer, alt, fromEscape);
}

void KeyDecoder::startControlString(unsigned char introducer) {
    state_ = State::controlString;
    controlString_ = ControlString(settings_.characterSet == InputCharacterSet::utf8);
    stringIntroducer_ = introducer;
}

void KeyDecoder::takeInControlString(unsigned char byte) {
    switch (controlString_.take(byte)) {
    case StringStep::more:
        break;
    case StringStep::atLimit:
        // Long enough to be no key: it counts now, and the rest goes with it.
        give(keyWithoutPcCode());
        break;
    case StringStep::ended:
        finishControlString();
        break;
    case StringStep::escape:
        state_ = State::controlStringEscape;
        break;
    case StringStep::notPart:
        flush();
        take(byte);
        break;
    }
}

void KeyDecoder::takeAfterEscapeInControlString(unsigned char byte) {
    if (byte == stringTerminatorFinal) {
        finishControlString();
        return;
    }
    // An escape sequence cuts the string short; the Esc begins it.
    flushControlString();
    state_ = State::escape;
    takeAfterEscape(byte);
}

void KeyDecoder::finishControlString() {
    state_ = State::ground;
    if (!controlString_.countedAlready()) {
        give(keyWithoutPcCode());
    }
}

void KeyDecoder::flushControlString() {
    state_ = State::ground;
    if (controlString_.countedAlready()) {
        return;
    }
    if (controlString_.empty() && stringIntroducer_ != 0) {
        // Only ESC and the introducer: Alt with that key, as for any other character.
        give(altKey(stringIntroducer_).value_or(keyWithoutPcCode()));
        return;
    }
    give(keyWithoutPcCode());
}

void KeyDecoder::takeInSequence(unsigned char byte) {
    switch (sequence_.take(byte)) {
    case SequenceStep::more:
        break;
    case SequenceStep::complete:
        finishSequence();
        break;
    case SequenceStep::notPart:
        // The sequence ends unfinished and the byte counts on its own.
        flush();
        take(byte);
        break;
    }
}

void KeyDecoder::finishSequence() {
    state_ = State::ground;
    if (sequence_.beyondAnyKey) {
        give(keyWithoutPcCode());
        return;
    }
    if (!isKeypadSequence(sequence_)) {
        for (const TerminalKeyString &key : terminalKeys_) {
            if (key.sequence == sequence_.sent) {
                Modifiers modifiers = key.modifiers;
                modifiers.alt = modifiers.alt || sequence_.alt;
                give(pcKey(key.key, modifiers).value_or(keyWithoutPcCode()));
                return;
            }
        }
    }
    giveKeyOrBreak(keyForSequence(sequence_));
}

void KeyDecoder::flush() {
    const State state = std::exchange(state_, State::ground);
    switch (state) {
    case State::ground:
        break;
    case State::escape:
        give(ordinaryKey(escapeCode));
        break;
    case State::escapeEscape:
        give(ordinaryKey(escapeCode));
        give(ordinaryKey(escapeCode));
        break;
    case State::character:
        give(keyWithoutPcCode());
        break;
    case State::controlString:
        flushControlString();
        break;
    case State::controlStringEscape:
        flushControlString();
        give(ordinaryKey(escapeCode));
        break;
    case State::sequence:
        // Only the sequence's first byte after the Esc: the Alt key it stands for.
        if (sequence_.onlyIntroducer() && sequence_.fromEscape) {
            if (sequence_.alt) {
                give(ordinaryKey(escapeCode));
            }
            give(
                altKey(static_cast<unsigned char>(sequence_.sent[1])).value_or(keyWithoutPcCode()));
        } else {
            give(keyForUnfinishedSequence(sequence_));
        }
        break;
    }
}

void KeyDecoder::give(KeyText key) {
    out_.push_back(DecodedKey{std::move(key)});
}

void KeyDecoder::giveBreak() {
    out_.push_back(DecodedKey::breakKey());
}

void KeyDecoder::giveBackspace() {
    give(ordinaryKey(backspaceCode));
}

void KeyDecoder::giveKeyOrBreak(KeyText key) {
    if (key == ordinaryKey(ctrlCCode)) {
        giveBreak();
    } else {
        give(std::move(key));
    }
}

void KeyDecoder::giveCharacter(char32_t character) {
    if (character == controlSequenceIntroducer) {
        startSequence(Introducer::csi, false, false);
        return;
    }
    if (character == singleShiftThree) {
        startSequence(Introducer::ss3, false, false);
        return;
    }
    if (isControlStringIntroducer(character)) {
        startControlString(0);
        return;
    }
    give(typedCharacterKey(character));
}

void deliver(const std::vector<DecodedKey> &keys, KeyQueue &queue) {
    for (const DecodedKey &key : keys) {
        if (key.isBreak) {
            queue.pushBreak();
        } else {
            queue.push(key.text);
        }
    }
}

} // namespace console
