#pragma once

#include "console/Clock.hpp"
#include "console/keyboard/Keys.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// One input event as the terminal library reports it: a character, or a key code together
// with the library's name for it (for example "KEY_LEFT", "KEY_F(1)" or "kLFT5").
struct TerminalKey {
    bool isKeyCode = false;
    int code = 0; // the character's Unicode code point, or the key code
    std::string name;

    static TerminalKey character(char32_t c) { return {false, static_cast<int>(c), {}}; }
    static TerminalKey keyCode(int code, std::string name) { return {true, code, std::move(name)}; }
};

// A key as the PC keyboard gives it, or the break key.
struct DecodedKey {
    KeyText text; // empty for the break key
    bool isBreak = false;

    static DecodedKey breakKey() { return {{}, true}; }
    bool operator==(const DecodedKey &) const = default;
};

// The PC key for a key name: an extended key (NUL and its scan code), or the character of a
// key the library reports by name, such as Backspace; nothing for keys the PC lacks.
std::optional<KeyText> keyForName(std::string_view name);

// Turns terminal input into PC keys. Alt and Ctrl-Alt combinations arrive as Esc followed by
// the key, so an Esc is held back until the next event or until the wait after it is over;
// only then is it a key of its own.
class KeyDecoder {
public:
    explicit KeyDecoder(Duration escapeWait) : escapeWait_(escapeWait) {}

    std::vector<DecodedKey> decode(const TerminalKey &key, TimePoint now);
    // Gives the held Esc once its wait is over.
    std::vector<DecodedKey> expire(TimePoint now);
    // When a held Esc becomes a key of its own, if one is held.
    std::optional<TimePoint> deadline() const;

private:
    Duration escapeWait_;
    std::optional<TimePoint> escapeSince_;
};

void deliver(const std::vector<DecodedKey> &keys, KeyQueue &queue);

} // namespace console
