// The terminal's bytes through the key decoder to PC key texts. Whatever the bytes: every key
// is one character or NUL and a nonzero scan code; every byte is consumed (once the wait is
// over nothing is held, and a key typed after comes out as itself); the keys are the same
// whether the bytes come in one read, one byte a read, or in reads of any size a little
// apart. For a stream of escape sequences in the shapes terminals send, between characters
// that are no letters: each sequence is exactly one key, and no letter ever comes out.
//
// Control strings and mouse reports, however long, are one key each too.
//
// Input: the first byte picks the Esc wait (bits 0 and 1), the character set (bits 2 and 3),
// whether a line feed is Enter (bit 4) and the mode (bit 7: shaped, else raw); the second seeds the
// read sizes and the pauses between reads. In raw mode the rest are the terminal's bytes. In shaped
// mode the rest is a list of pieces, each a byte that picks the kind (see `ShapedStream`) followed
// by the bytes that fill it in.
#include "FuzzInput.hpp"

#include "console/keyboard/KeyDecoder.hpp"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::DecodedKey;
using console::Duration;
using console::InputCharacterSet;
using console::KeyDecoder;
using console::KeyDecoderSettings;
using console::Modifiers;
using console::NamedKey;
using console::TerminalKeyString;
using console::TimePoint;
using fuzzing::check;
using fuzzing::FuzzInput;
using namespace std::chrono_literals;

constexpr std::array<Duration, 4> escapeWaits{1ms, 25ms, 100ms, 1s};
constexpr std::array<InputCharacterSet, 3> characterSets{
    InputCharacterSet::utf8, InputCharacterSet::iso8859_1, InputCharacterSet::iso8859_15};
constexpr std::uint8_t shapedModeBit = 0x80;
constexpr std::uint8_t lineFeedIsEnterBit = 0x10;
constexpr char escape = '\x1b';
const TimePoint start{std::chrono::seconds(1000)};

// Key strings as descriptions give them: rxvt's Shift-Ins and End, the Linux console's F1,
// and a keypad key that must stay the keypad's.
std::vector<TerminalKeyString> describedKeys() {
    return {
        {"\x1b[2$", NamedKey::insert, console::shiftModifier},
        {"\x1b[8~", NamedKey::end, Modifiers{}},
        {"\x1b[[A", NamedKey::f1, Modifiers{}},
        {"\x1bOw", NamedKey::home, Modifiers{}},
    };
}

bool isPcKey(const DecodedKey &key) FUZZING_UNTRACED {
    if (key.isBreak) {
        return key.text.empty();
    }
    if (key.text.size() == 1) {
        return key.text[0] != '\0';
    }
    // The extended key with scan code 0 is the break key's second half, never a key of its own.
    return key.text.size() == 2 && key.text[0] == '\0' && key.text[1] != '\0';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLetterKey(const DecodedKey &key) {
    return !key.isBreak && key.text.size() == 1 && isLetter(key.text[0]);
}

void append(std::vector<DecodedKey> &keys, const std::vector<DecodedKey> &more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// Decodes the bytes in reads of the given sizes (cycled), each read `pause` after the last,
// then lets the wait run out; checks that nothing is held after it.
std::vector<DecodedKey> decodeInReads(std::string_view bytes, Duration wait,
                                      KeyDecoderSettings settings,
                                      const std::vector<std::size_t> &readSizes,
                                      const std::vector<Duration> &pauses) {
    KeyDecoder decoder(wait, describedKeys(), settings);
    std::vector<DecodedKey> keys;
    TimePoint now = start;
    std::size_t read = 0;
    for (std::size_t done = 0; done < bytes.size(); ++read) {
        const std::size_t size = std::min(readSizes[read % readSizes.size()], bytes.size() - done);
        append(keys, decoder.decode(bytes.substr(done, size), now));
        done += size;
        now += pauses[read % pauses.size()];
    }
    now += wait;
    append(keys, decoder.expire(now));
    check(!decoder.deadline(), "something is still held after the wait");
    // Nothing left behind: a key typed afterwards is that key alone.
    const std::vector<DecodedKey> after = decoder.decode("\r", now + wait);
    check(after.size() == 1 && after.front().text == "\r", "bytes were left in the decoder");
    return keys;
}

std::vector<DecodedKey> decodeEveryWay(std::string_view bytes, Duration wait,
                                       KeyDecoderSettings settings, std::uint8_t seed) {
    const std::vector<DecodedKey> atOnce =
        decodeInReads(bytes, wait, settings, {bytes.size() + 1}, {0ms});
    for (const DecodedKey &key : atOnce) {
        check(isPcKey(key), "a key text that is neither one character nor NUL and a scan code");
    }
    check(atOnce.size() <= bytes.size(), "more keys than bytes");
    check(bytes.empty() || !atOnce.empty(), "bytes gave no key at all");

    check(decodeInReads(bytes, wait, settings, {1}, {0ms}) == atOnce,
          "one byte a read decodes differently from one read");

    // Reads of 1 to 16 bytes, each under the wait after the one before.
    std::vector<std::size_t> sizes;
    std::vector<Duration> pauses;
    std::uint32_t state = seed * 2654435761u + 1;
    for (int i = 0; i < 7; ++i) {
        state = state * 1103515245u + 12345u;
        sizes.push_back(1 + (state >> 16) % 16);
        pauses.push_back(wait * static_cast<int>((state >> 8) % 255) / 256);
    }
    check(decodeInReads(bytes, wait, settings, sizes, pauses) == atOnce,
          "reads of other sizes, a little apart, decode differently");
    return atOnce;
}

// Builds a stream of pieces from the input: whole escape sequences and single characters
// that are no letters, counting the pieces.
class ShapedStream {
public:
    ShapedStream(FuzzInput &input, bool utf8) : input_(input), utf8_(utf8) {
        while (!input_.empty()) {
            addPiece();
        }
    }

    const std::string &bytes() const { return bytes_; }
    std::size_t pieces() const { return pieces_; }

private:
    enum Piece : std::uint8_t {
        character,     // one byte that is no letter and no Esc
        csi,           // ESC [ parameters, intermediates, final byte
        ss3,           // ESC O parameters, final byte
        altSequence,   // ESC, then a CSI or SS3 sequence
        altKey,        // ESC and a printable character (other than [ and O)
        linuxKey,      // ESC [ [ and a final byte
        controlString, // ESC and ] P _ ^ X (or their 8-bit forms), the string, its end
        mouseReport,   // ESC [ M and three bytes
        pieceKinds,
    };

    void addPiece() {
        ++pieces_;
        switch (input_.below(pieceKinds)) {
        case character:
            bytes_.push_back(nonLetter());
            break;
        case csi:
            addCsi();
            break;
        case ss3:
            addSs3();
            break;
        case altSequence:
            bytes_.push_back(escape);
            input_.byte() % 2 ? addCsi() : addSs3();
            break;
        case altKey: {
            // Not the introducers of sequences and strings, which are keys alone only when
            // nothing follows them.
            constexpr std::string_view introducers = "[O]P_^X";
            char c = static_cast<char>(input_.between(0x20, 0x7e));
            bytes_ += {escape, introducers.find(c) != std::string_view::npos ? '!' : c};
            break;
        }
        case linuxKey:
            bytes_ += "\x1b[[";
            bytes_.push_back(finalByte());
            break;
        case controlString:
            addControlString();
            break;
        default:
            bytes_ += "\x1b[M";
            for (int i = 0; i < 3; ++i) {
                bytes_.push_back(static_cast<char>(input_.between(0x20, 0xff)));
            }
            break;
        }
    }

    void addControlString() {
        constexpr std::string_view introducers = "]P_^X";
        const std::size_t kind = input_.below(introducers.size());
        if (input_.byte() % 4 == 0) {
            // The 8-bit introducer: DCS, SOS, OSC, PM, APC.
            constexpr std::array<unsigned char, 5> eightBit{0x9d, 0x90, 0x9f, 0x9e, 0x98};
            if (utf8_) {
                bytes_.push_back('\xc2');
            }
            bytes_.push_back(static_cast<char>(eightBit[kind]));
        } else {
            bytes_ += {escape, introducers[kind]};
        }
        const std::string content = input_.bytes(input_.below(48));
        // Now and then a string longer than any the decoder reads before it counts.
        const std::size_t repeats = input_.byte() == 0xff ? 200 : 1;
        for (std::size_t r = 0; r < repeats; ++r) {
            for (const char c : content) {
                bytes_.push_back(stringByte(static_cast<unsigned char>(c)));
            }
        }
        switch (input_.below(5)) {
        case 0:
            bytes_.push_back('\a');
            break;
        case 1:
            bytes_.push_back(input_.byte() % 2 ? '\x18' : '\x1a');
            break;
        case 2:
            if (utf8_) {
                bytes_.push_back('\xc2');
            }
            bytes_.push_back('\x9c');
            break;
        default:
            bytes_ += "\x1b\\";
            break;
        }
    }

    // A byte a string holds: printable, a format effector, or any byte from 80 up but ST's.
    static char stringByte(unsigned char byte) {
        if (byte == 0x9c || byte == 0x1b || byte == 0x7f) {
            return 'x';
        }
        if (byte < 0x20 && (byte < 0x08 || byte > 0x0d)) {
            return static_cast<char>(byte | 0x40);
        }
        return static_cast<char>(byte);
    }

    void addCsi() {
        bytes_ += "\x1b[";
        const std::string parameters = parameterBytes("0123456789;:<=>?");
        bytes_ += parameters;
        // '$' is left out: rxvt ends a sequence with it after a number.
        constexpr std::string_view intermediates = " !\"#%&'()*+,-./";
        const std::size_t count = input_.below(3);
        for (std::size_t i = 0; i < count; ++i) {
            bytes_.push_back(intermediates[input_.below(intermediates.size())]);
        }
        char last = finalByte();
        // ESC [ [ is the start of the Linux console's own form, which takes one byte more,
        // and ESC [ M that of a mouse report, three more.
        if ((last == '[' || last == 'M') && parameters.empty() && count == 0) {
            last = '@';
        }
        bytes_.push_back(last);
    }

    void addSs3() {
        bytes_ += "\x1bO";
        bytes_ += parameterBytes("0123456789;");
        bytes_.push_back(finalByte());
    }

    std::string parameterBytes(std::string_view allowed) {
        std::string parameters;
        const std::size_t count = input_.below(8);
        for (std::size_t i = 0; i < count; ++i) {
            parameters.push_back(allowed[input_.below(allowed.size())]);
        }
        return parameters;
    }

    char finalByte() { return static_cast<char>(input_.between(0x40, 0x7e)); }

    char nonLetter() {
        const char c = static_cast<char>(input_.byte() & 0x7f);
        if (isLetter(c)) {
            return static_cast<char>(c & 0x1f); // the letter's control character
        }
        return c == escape ? '\0' : c;
    }

    FuzzInput &input_;
    bool utf8_;
    std::string bytes_;
    std::size_t pieces_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t settings = input.byte();
    const std::uint8_t seed = input.byte();
    const Duration wait = escapeWaits[settings % escapeWaits.size()];
    const KeyDecoderSettings decoderSettings{
        (settings & lineFeedIsEnterBit) != 0,
        characterSets[static_cast<std::size_t>(settings >> 2 & 3) % characterSets.size()]};
    if (!(settings & shapedModeBit)) {
        decodeEveryWay(input.rest(), wait, decoderSettings, seed);
        return 0;
    }
    const ShapedStream stream(input, decoderSettings.characterSet == InputCharacterSet::utf8);
    const std::vector<DecodedKey> keys =
        decodeEveryWay(stream.bytes(), wait, decoderSettings, seed);
    check(keys.size() == stream.pieces(), "an escape sequence did not give exactly one key");
    for (const DecodedKey &key : keys) {
        check(!isLetterKey(key), "an escape sequence gave a letter");
    }
    return 0;
}
