// Terminal input events, in any order and at any pace, through the key decoder: every key that
// comes out is a PC key text, a held Esc is never lost or doubled, and its wait is kept.
//
// Input: the first byte picks the Esc wait; then each byte below 0xF0 (and from 0xF7 on) is a
// character of that code, and 0xF0 to 0xF6 are the other events (see `step`).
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
using console::KeyDecoder;
using console::TerminalKey;
using console::TimePoint;
using fuzzing::check;
using fuzzing::FuzzInput;
using namespace std::chrono_literals;

constexpr int escapeCode = 27;

constexpr std::array<Duration, 4> escapeWaits{0ms, 1ms, 50ms, 1s};

// The names the terminal library gives keys: those of the PC keyboard and some it lacks.
constexpr std::array<std::string_view, 50> keyNames{
    "KEY_F(1)",  "KEY_F(2)",      "KEY_F(3)",  "KEY_F(4)",   "KEY_F(5)",  "KEY_F(6)",
    "KEY_F(7)",  "KEY_F(8)",      "KEY_F(9)",  "KEY_F(10)",  "KEY_F(11)", "KEY_F(12)",
    "KEY_F(13)", "KEY_F(0)",      "KEY_F(63)", "KEY_HOME",   "KEY_UP",    "KEY_PPAGE",
    "KEY_LEFT",  "KEY_RIGHT",     "KEY_END",   "KEY_DOWN",   "KEY_NPAGE", "KEY_IC",
    "KEY_DC",    "KEY_BTAB",      "kLFT5",     "kRIT5",      "kEND5",     "kNXT5",
    "kHOM5",     "kPRV5",         "kUP5",      "kDN5",       "kDC5",      "KEY_A1",
    "KEY_FIND",  "KEY_A3",        "KEY_C1",    "KEY_SELECT", "KEY_C3",    "KEY_B2",
    "KEY_ENTER", "KEY_BACKSPACE", "KEY_MOUSE", "KEY_RESIZE", "KEY_SLEFT", "KEY_EVENT",
    "",          "UNKNOWN KEY",
};

enum Command : std::uint8_t {
    wideCharacter = 0xF0,  // the next four bytes are the code
    basicCharacter = 0xF1, // the next two bytes are the code
    namedKey = 0xF2,       // the next byte picks a name of keyNames
    otherNamedKey = 0xF3,  // the next byte is a length, then the name's bytes
    timePasses = 0xF4,     // the next byte, in 32nds of the Esc wait
    expireNow = 0xF5,      // asks for a held Esc at the current time
    waitIsOver = 0xF6,     // exactly the Esc wait passes
};

bool isPcKey(const DecodedKey &key) {
    if (key.isBreak) {
        return key.text.empty();
    }
    if (key.text.size() == 1) {
        return key.text[0] != '\0';
    }
    // The extended key with scan code 0 is the break key's second half, never a key of its own.
    return key.text.size() == 2 && key.text[0] == '\0' && key.text[1] != '\0';
}

bool isEscape(const DecodedKey &key) {
    return !key.isBreak && key.text == std::string(1, static_cast<char>(escapeCode));
}

class DecoderRun {
public:
    explicit DecoderRun(Duration escapeWait) : wait_(escapeWait), decoder_(escapeWait) {}

    bool step(FuzzInput &input) {
        const std::uint8_t command = input.byte();
        switch (command) {
        case wideCharacter:
            decode(TerminalKey::character(static_cast<char32_t>(input.word())));
            break;
        case basicCharacter: {
            const auto high = static_cast<char32_t>(input.byte());
            decode(TerminalKey::character(high << 8 | input.byte()));
            break;
        }
        case namedKey: {
            const std::size_t index = input.below(keyNames.size());
            decode(TerminalKey::keyCode(static_cast<int>(0x101 + index),
                                        std::string(keyNames[index])));
            break;
        }
        case otherNamedKey: {
            const std::size_t length = input.byte();
            decode(TerminalKey::keyCode(0x1FF, input.bytes(length)));
            break;
        }
        case timePasses:
            now_ += wait_ * input.byte() / 32;
            break;
        case expireNow:
            expire();
            break;
        case waitIsOver:
            now_ += wait_;
            break;
        default:
            decode(TerminalKey::character(command));
            break;
        }
        return !input.empty();
    }

    // Lets any held Esc come out, then checks the counts over the whole run.
    void finish() {
        now_ += wait_;
        expire();
        check(!decoder_.deadline(), "an Esc is still held after its wait");
        check(escapes_ <= keys_.size(), "an Esc was lost");
        check(keys_.size() <= events_, "more keys than events");

        console::KeyQueue queue;
        console::deliver(keys_, queue);
        std::size_t expected = 0;
        bool anyBreak = false;
        for (const DecodedKey &key : keys_) {
            expected += key.isBreak ? 2 : 1;
            anyBreak = anyBreak || key.isBreak;
        }
        check(queue.size() == expected, "deliver queued a wrong number of keys");
        check(queue.breakPending() == anyBreak, "deliver lost or invented a break");
    }

private:
    void decode(const TerminalKey &key) {
        const std::optional<TimePoint> heldUntil = decoder_.deadline();
        const bool held = heldUntil.has_value();
        const bool expired = held && now_ >= *heldUntil;
        const std::vector<DecodedKey> keys = decoder_.decode(key, now_);
        ++events_;
        const bool isEscapeEvent = !key.isKeyCode && key.code == escapeCode;
        escapes_ += isEscapeEvent ? 1 : 0;

        takeKeys(keys);
        check(keys.size() <= 2, "one event gave more than two keys");
        check(!held || !keys.empty(), "a held Esc vanished at the next event");
        check(keys.size() < 2 || isEscape(keys.front()), "two keys that do not start with Esc");
        if (expired) {
            check(!keys.empty() && isEscape(keys.front()), "an expired Esc did not come first");
        }
        if (isEscapeEvent) {
            check(decoder_.deadline() == now_ + wait_, "an Esc is not held for its wait");
        } else {
            check(!decoder_.deadline(), "a key other than Esc is held");
        }
        const bool printable = !key.isKeyCode && key.code >= ' ' && key.code < 127;
        if (printable && !held) {
            check(keys.size() == 1 && keys.front().text == std::string(1, char(key.code)),
                  "a printable character did not give its own key");
        }
        if (printable && held && !expired) {
            const bool separate = keys.size() == 2 && keys.back().text.size() == 1 &&
                                  keys.back().text[0] == char(key.code);
            const bool combined = keys.size() == 1 && keys.front().text.size() == 2;
            check(separate || combined || keys.front().isBreak,
                  "Esc and a character gave neither the two keys nor a combination");
        }
    }

    void expire() {
        const std::optional<TimePoint> heldUntil = decoder_.deadline();
        const std::vector<DecodedKey> keys = decoder_.expire(now_);
        takeKeys(keys);
        if (heldUntil && now_ >= *heldUntil) {
            check(keys.size() == 1 && isEscape(keys.front()), "the wait ended without the Esc");
            check(!decoder_.deadline(), "the Esc is still held after its wait");
        } else {
            check(keys.empty(), "a key came out before the Esc wait was over");
            check(decoder_.deadline() == heldUntil, "asking early changed the Esc's wait");
        }
    }

    void takeKeys(const std::vector<DecodedKey> &keys) {
        for (const DecodedKey &key : keys) {
            check(isPcKey(key), "a key text that is neither one character nor NUL and a scan code");
            keys_.push_back(key);
        }
    }

    Duration wait_;
    KeyDecoder decoder_;
    TimePoint now_{std::chrono::seconds(1000)};
    std::vector<DecodedKey> keys_;
    std::size_t events_ = 0;
    std::size_t escapes_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    DecoderRun run(escapeWaits[input.below(escapeWaits.size())]);
    while (run.step(input)) {
    }
    run.finish();
    return 0;
}
