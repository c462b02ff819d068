#include "console/keyboard/EscapeSequence.hpp"

#include "console/keyboard/PcKeys.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace console {

namespace {

// ECMA-48's byte classes inside an escape sequence.
constexpr unsigned char firstIntermediate = 0x20;
constexpr unsigned char lastIntermediate = 0x2F;
constexpr unsigned char firstParameter = 0x30;
constexpr unsigned char lastParameter = 0x3F;
constexpr unsigned char lastFinal = 0x7E;

// No key sends more; a longer sequence is still read to its end, as one key.
constexpr std::size_t longestKeptSequence = 64;
// Esc and the introducer's byte, with which every kept sequence starts.
constexpr std::size_t introducerLength = 2;

// rxvt ends its shifted editing keys with '$' (`CSI 2 $` for Shift-Ins), which ECMA-48 counts
// as an intermediate byte: after plain numbers it ends the sequence.
constexpr char rxvtShiftFinal = '$';

// `ESC [ [` and a letter: the Linux console's F1 to F5.
constexpr char linuxFunctionMark = '[';

// `ESC [ M` and three bytes, each 32 more than the button, the column and the row: a mouse
// report in the X10 form, which a terminal sends when a program left mouse reporting on. The
// bytes run up to FF; only control characters are none of them.
constexpr char mouseReportMark = 'M';
constexpr int mouseReportLength = 3;
constexpr unsigned char lowestReportByte = 0x20;

bool isIntermediate(unsigned char byte) {
    return byte >= firstIntermediate && byte <= lastIntermediate;
}
bool isParameter(unsigned char byte) {
    return byte >= firstParameter && byte <= lastParameter;
}

bool plainNumbers(std::string_view parameters) {
    return !parameters.empty() && std::all_of(parameters.begin(), parameters.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// Larger numbers mean nothing to any key; capping them keeps the arithmetic safe.
constexpr int largestParameter = 65535;

// xterm's modifier parameter: one more than the sum of these.
constexpr int shiftBit = 1;
constexpr int altBit = 2;
constexpr int ctrlBit = 4;
constexpr int knownModifierBits = shiftBit | altBit | ctrlBit;

// `CSI 27 ; modifier ; character ~`: xterm's report of a modified character key.
constexpr int modifiedCharacterCode = 27;

// `CSI character ; modifier u`: the newer report of a modified character key. Its final byte
// is also the keypad's 5 after SS3.
constexpr char csiUFinal = 'u';

// Numbers separated by ';', an empty one counting as its default; nothing when the
// parameters hold anything else (private markers, sub-parameters).
std::optional<std::vector<int>> numbers(std::string_view parameters) {
    std::vector<int> values;
    if (parameters.empty()) {
        return values;
    }
    values.push_back(0);
    for (const char c : parameters) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            int &value = values.back();
            value = value * 10 + (c - '0');
            if (value > largestParameter) {
                value = largestParameter;
            }
        } else {
            return std::nullopt;
        }
    }
    return values;
}

Modifiers modifiersFrom(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return Modifiers{.shift = (bits & shiftBit) != 0,
                     .alt = (bits & altBit) != 0,
                     .ctrl = (bits & ctrlBit) != 0,
                     .other = (bits & ~knownModifierBits) != 0};
}

// The named key of a final byte as xterm sends it for the cursor keys, F1 to F4 and Shift-Tab.
std::optional<NamedKey> letterKey(char finalByte) {
    switch (finalByte) {
    case 'A':
        return NamedKey::up;
    case 'B':
        return NamedKey::down;
    case 'C':
        return NamedKey::right;
    case 'D':
        return NamedKey::left;
    case 'E':
        return NamedKey::begin;
    case 'F':
        return NamedKey::end;
    case 'H':
        return NamedKey::home;
    case 'P':
        return NamedKey::f1;
    case 'Q':
        return NamedKey::f2;
    case 'R':
        return NamedKey::f3;
    case 'S':
        return NamedKey::f4;
    case 'Z':
        return NamedKey::backTab;
    default:
        return std::nullopt;
    }
}

// rxvt's arrows with a modifier: lower-case finals (Shift after CSI, Ctrl after SS3).
std::optional<NamedKey> rxvtArrow(char finalByte) {
    switch (finalByte) {
    case 'a':
        return NamedKey::up;
    case 'b':
        return NamedKey::down;
    case 'c':
        return NamedKey::right;
    case 'd':
        return NamedKey::left;
    default:
        return std::nullopt;
    }
}

// The vt220 numbering of `CSI n ~` with rxvt's Home and End.
std::optional<NamedKey> numberedKey(int number) {
    switch (number) {
    case 1:
    case 7:
        return NamedKey::home;
    case 2:
        return NamedKey::insert;
    case 3:
        return NamedKey::del;
    case 4:
    case 8:
        return NamedKey::end;
    case 5:
        return NamedKey::pageUp;
    case 6:
        return NamedKey::pageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return static_cast<NamedKey>(static_cast<int>(NamedKey::f6) + number - 17);
    case 23:
        return NamedKey::f11;
    case 24:
        return NamedKey::f12;
    default:
        return std::nullopt;
    }
}

Modifiers withAlt(Modifiers modifiers, bool alt) {
    modifiers.alt = modifiers.alt || alt;
    return modifiers;
}

// The modifier of a key sent as `final`, `1 final` or `1 ; modifier final`.
std::optional<Modifiers> modifierOfKey(const std::vector<int> &values) {
    if (values.empty()) {
        return Modifiers{};
    }
    if (values.size() > 2 || values[0] > 1) {
        return std::nullopt;
    }
    return values.size() == 2 ? modifiersFrom(values[1]) : Modifiers{};
}

std::optional<KeyText> keypadWith(char finalByte, Modifiers modifiers) {
    if (modifiers.alt || modifiers.ctrl || modifiers.other) {
        return std::nullopt;
    }
    return keypadKey(finalByte);
}

std::optional<KeyText> csiKey(const EscapeSequence &sequence) {
    const auto values = numbers(sequence.parameters);
    if (!values) {
        return std::nullopt;
    }
    const char finalByte = sequence.finalByte;
    if (finalByte == '~' || finalByte == '^' || finalByte == '@' || finalByte == '$') {
        if (values->size() == 3 && (*values)[0] == modifiedCharacterCode && finalByte == '~') {
            return modifiedCharacterKey(static_cast<char32_t>((*values)[2]),
                                        withAlt(modifiersFrom((*values)[1]), sequence.alt));
        }
        if (values->empty() || values->size() > 2) {
            return std::nullopt;
        }
        const auto key = numberedKey((*values)[0]);
        if (!key) {
            return std::nullopt;
        }
        Modifiers modifiers = values->size() == 2 ? modifiersFrom((*values)[1]) : Modifiers{};
        // rxvt marks Ctrl, Ctrl-Shift and Shift by the final byte.
        modifiers.ctrl = modifiers.ctrl || finalByte == '^' || finalByte == '@';
        modifiers.shift = modifiers.shift || finalByte == '@' || finalByte == '$';
        return pcKey(*key, withAlt(modifiers, sequence.alt));
    }
    if (finalByte == csiUFinal) {
        if (values->empty() || values->size() > 2) {
            return std::nullopt;
        }
        const Modifiers modifiers = values->size() == 2 ? modifiersFrom((*values)[1]) : Modifiers{};
        return modifiedCharacterKey(static_cast<char32_t>((*values)[0]),
                                    withAlt(modifiers, sequence.alt));
    }
    if (const auto arrow = rxvtArrow(finalByte); arrow && values->empty()) {
        return pcKey(*arrow, Modifiers{.shift = true, .alt = sequence.alt});
    }
    const auto modifiers = modifierOfKey(*values);
    if (!modifiers) {
        return std::nullopt;
    }
    if (const auto key = letterKey(finalByte)) {
        return pcKey(*key, withAlt(*modifiers, sequence.alt));
    }
    return keypadWith(finalByte, withAlt(*modifiers, sequence.alt));
}

std::optional<KeyText> ss3Key(const EscapeSequence &sequence) {
    const auto values = numbers(sequence.parameters);
    if (!values || values->size() > 2) {
        return std::nullopt;
    }
    // Some terminals send the modifier alone (`ESC O 5 P`), others as xterm does after CSI.
    Modifiers modifiers;
    if (values->size() == 1) {
        modifiers = modifiersFrom((*values)[0]);
    } else if (values->size() == 2) {
        if ((*values)[0] > 1) {
            return std::nullopt;
        }
        modifiers = modifiersFrom((*values)[1]);
    }
    modifiers = withAlt(modifiers, sequence.alt);
    if (const auto key = letterKey(sequence.finalByte)) {
        return pcKey(*key, modifiers);
    }
    if (const auto arrow = rxvtArrow(sequence.finalByte); arrow && values->empty()) {
        modifiers.ctrl = true;
        return pcKey(*arrow, modifiers);
    }
    return keypadWith(sequence.finalByte, modifiers);
}

std::optional<KeyText> linuxFunctionKey(const EscapeSequence &sequence) {
    if (sequence.finalByte < 'A' || sequence.finalByte > 'E') {
        return std::nullopt;
    }
    const auto key =
        static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + sequence.finalByte - 'A');
    return pcKey(key, Modifiers{.alt = sequence.alt});
}

} // namespace

EscapeSequence EscapeSequence::started(Introducer introducer, bool alt, bool fromEscape) {
    EscapeSequence sequence;
    sequence.introducer = introducer;
    sequence.alt = alt;
    sequence.fromEscape = fromEscape;
    sequence.sent = {static_cast<char>(escapeCode), introducer == Introducer::ss3 ? 'O' : '['};
    return sequence;
}

std::size_t EscapeSequence::bytesAfterIntroducer() const {
    return sent.size() - introducerLength;
}

bool EscapeSequence::onlyIntroducer() const {
    return bytesAfterIntroducer() == 0;
}

void EscapeSequence::keep(std::string &bytes, unsigned char byte) {
    if (bytes.size() < longestKeptSequence) {
        bytes.push_back(static_cast<char>(byte));
    } else {
        beyondAnyKey = true;
    }
}

SequenceStep EscapeSequence::take(unsigned char byte) {
    if (introducer == Introducer::mouseReport) {
        return takeReportByte(byte);
    }
    if (byte < firstIntermediate || byte > lastFinal) {
        // A control character, Delete or a byte of a character: not part of any sequence.
        return SequenceStep::notPart;
    }
    keep(sent, byte);
    switch (introducer) {
    case Introducer::csi:
        return takeInCsi(byte);
    case Introducer::ss3:
        return takeInSs3(byte);
    case Introducer::linuxFunction:
    case Introducer::mouseReport:
        break;
    }
    return finish(byte);
}

SequenceStep EscapeSequence::takeReportByte(unsigned char byte) {
    if (byte < lowestReportByte) {
        return SequenceStep::notPart;
    }
    ++reportBytes;
    return reportBytes == mouseReportLength ? SequenceStep::complete : SequenceStep::more;
}

SequenceStep EscapeSequence::finish(unsigned char byte) {
    finalByte = static_cast<char>(byte);
    return SequenceStep::complete;
}

SequenceStep EscapeSequence::takeInCsi(unsigned char byte) {
    if (isParameter(byte)) {
        if (intermediates.empty()) {
            keep(parameters, byte);
        } else {
            // A parameter after an intermediate: malformed, read on to the final byte.
            beyondAnyKey = true;
        }
        return SequenceStep::more;
    }
    if (isIntermediate(byte)) {
        if (byte == rxvtShiftFinal && intermediates.empty() && plainNumbers(parameters)) {
            return finish(byte);
        }
        keep(intermediates, byte);
        return SequenceStep::more;
    }
    if (byte == linuxFunctionMark && bytesAfterIntroducer() == 1) {
        introducer = Introducer::linuxFunction;
        return SequenceStep::more;
    }
    if (byte == mouseReportMark && bytesAfterIntroducer() == 1) {
        introducer = Introducer::mouseReport;
        finalByte = mouseReportMark;
        return SequenceStep::more;
    }
    return finish(byte);
}

SequenceStep EscapeSequence::takeInSs3(unsigned char byte) {
    if (!isParameter(byte)) {
        return finish(byte);
    }
    keep(parameters, byte);
    return SequenceStep::more;
}

bool isKeypadSequence(const EscapeSequence &sequence) {
    const bool keypadIntroducer =
        sequence.introducer == Introducer::ss3 ||
        (sequence.introducer == Introducer::csi && sequence.finalByte != csiUFinal);
    return keypadIntroducer && sequence.intermediates.empty() &&
           keypadKey(sequence.finalByte).has_value();
}

KeyText keyForSequence(const EscapeSequence &sequence) {
    std::optional<KeyText> key;
    if (sequence.intermediates.empty()) {
        switch (sequence.introducer) {
        case Introducer::csi:
            key = csiKey(sequence);
            break;
        case Introducer::ss3:
            key = ss3Key(sequence);
            break;
        case Introducer::linuxFunction:
            key = linuxFunctionKey(sequence);
            break;
        case Introducer::mouseReport:
            break;
        }
    }
    return key.value_or(keyWithoutPcCode());
}

KeyText keyForUnfinishedSequence(const EscapeSequence &sequence) {
    if (sequence.introducer == Introducer::mouseReport && sequence.reportBytes == 0) {
        EscapeSequence keypadEnter = sequence;
        keypadEnter.introducer = Introducer::csi;
        return keyForSequence(keypadEnter);
    }
    return keyWithoutPcCode();
}

} // namespace console
