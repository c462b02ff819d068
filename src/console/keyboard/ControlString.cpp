#include "console/keyboard/ControlString.hpp"

#include "console/keyboard/Keys.hpp"

#include <string_view>

namespace console {

namespace {

// Cancel and Substitute abandon a string, as they abandon any sequence.
constexpr unsigned char cancel = 0x18;
constexpr unsigned char substitute = 0x1A;
// A command string holds these format effectors besides printable characters.
constexpr unsigned char firstFormatEffector = backspaceCode;
constexpr unsigned char lastFormatEffector = carriageReturnCode;
constexpr unsigned char eightBitStringTerminator = 0x9C;
// The lead byte of U+009C in UTF-8.
constexpr unsigned char utf8C1Lead = 0xC2;

constexpr std::string_view controlStringFinals = "]P_^X";

constexpr char32_t deviceControlString = 0x90;
constexpr char32_t startOfString = 0x98;
constexpr char32_t operatingSystemCommand = 0x9D;
constexpr char32_t privacyMessage = 0x9E;
constexpr char32_t applicationProgramCommand = 0x9F;

} // namespace

StringStep ControlString::take(unsigned char byte) {
    const unsigned char previous = previous_;
    previous_ = byte;
    if (byte == escapeCode) {
        return StringStep::escape;
    }
    if (byte == bellCode || byte == cancel || byte == substitute) {
        return StringStep::ended;
    }
    if (byte == eightBitStringTerminator && (!utf8_ || previous == utf8C1Lead)) {
        return StringStep::ended;
    }
    if (byte < firstPrintable && (byte < firstFormatEffector || byte > lastFormatEffector)) {
        return StringStep::notPart;
    }
    ++length_;
    return length_ == longestControlString ? StringStep::atLimit : StringStep::more;
}

bool startsControlString(unsigned char byteAfterEscape) {
    return byteAfterEscape != 0 &&
           controlStringFinals.find(static_cast<char>(byteAfterEscape)) != std::string_view::npos;
}

// Each value is its escape form's byte plus 40 hex: ] is 5D, giving 9D.
bool isControlStringIntroducer(char32_t c1Control) {
    return c1Control == deviceControlString || c1Control == startOfString ||
           c1Control == operatingSystemCommand || c1Control == privacyMessage ||
           c1Control == applicationProgramCommand;
}

} // namespace console
