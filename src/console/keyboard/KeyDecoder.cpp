#include "console/keyboard/KeyDecoder.hpp"

#include "console/screen/Cp437.hpp"

#include <array>
#include <utility>

namespace console {

namespace {

constexpr int nulCode = 0;
constexpr unsigned char backspaceCode = 8;
constexpr unsigned char enterCode = 13;
constexpr int escapeCode = 27;
constexpr int deleteCode = 127;
constexpr int firstCodePageCode = 128;

// Ctrl-2 (Ctrl-@) types NUL, which the PC reports as the extended key 3.
constexpr unsigned char ctrlAtScanCode = 3;

struct NamedKey {
    std::string_view name;
    unsigned char scanCode;
};

constexpr std::array<NamedKey, 29> extendedKeys{{
    {"KEY_F(1)", 59},   {"KEY_F(2)", 60},   {"KEY_F(3)", 61}, {"KEY_F(4)", 62}, {"KEY_F(5)", 63},
    {"KEY_F(6)", 64},   {"KEY_F(7)", 65},   {"KEY_F(8)", 66}, {"KEY_F(9)", 67}, {"KEY_F(10)", 68},
    {"KEY_F(11)", 133}, {"KEY_F(12)", 134}, {"KEY_HOME", 71}, {"KEY_UP", 72},   {"KEY_PPAGE", 73},
    {"KEY_LEFT", 75},   {"KEY_RIGHT", 77},  {"KEY_END", 79},  {"KEY_DOWN", 80}, {"KEY_NPAGE", 81},
    {"KEY_IC", 82},     {"KEY_DC", 83},     {"KEY_BTAB", 15}, {"kLFT5", 115},   {"kRIT5", 116},
    {"kEND5", 117},     {"kNXT5", 118},     {"kHOM5", 119},   {"kPRV5", 132},
}};

// Other names the same keys go by: the keypad's corner keys, and Find and Select, which
// vt220-style keyboards send for Home and End.
constexpr std::array<NamedKey, 6> extendedKeyAliases{{
    {"KEY_A1", 71},
    {"KEY_FIND", 71},
    {"KEY_A3", 73},
    {"KEY_C1", 79},
    {"KEY_SELECT", 79},
    {"KEY_C3", 81},
}};

constexpr std::array<NamedKey, 2> characterKeys{{
    {"KEY_BACKSPACE", backspaceCode},
    {"KEY_ENTER", enterCode},
}};

// The rows of the PC keyboard with the scan code of each row's first key.
struct KeyRow {
    std::string_view keys;
    unsigned char firstScanCode;
};
constexpr std::array<KeyRow, 3> letterRows{{
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
}};
// Alt with the digits 1 to 9, 0 and the two keys after them.
constexpr KeyRow altDigitRow{"1234567890-=", 120};

std::optional<unsigned char> scanCodeInRow(const KeyRow &row, char key) {
    const auto position = row.keys.find(key);
    if (position == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(row.firstScanCode + position);
}

template <std::size_t n>
std::optional<unsigned char> lookUp(const std::array<NamedKey, n> &table, std::string_view name) {
    for (const NamedKey &key : table) {
        if (key.name == name) {
            return key.scanCode;
        }
    }
    return std::nullopt;
}

// Esc followed by a character: the Alt or Ctrl-Alt combination it stands for, if any.
std::optional<DecodedKey> altKey(const TerminalKey &key) {
    if (key.isKeyCode) {
        return std::nullopt;
    }
    if (key.code == ctrlCCode) {
        return DecodedKey::breakKey();
    }
    if (key.code <= 0 || key.code >= firstCodePageCode) {
        return std::nullopt;
    }
    char c = static_cast<char>(key.code);
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    for (const KeyRow &row : letterRows) {
        if (auto scanCode = scanCodeInRow(row, c)) {
            return DecodedKey{extendedKey(*scanCode)};
        }
    }
    if (auto scanCode = scanCodeInRow(altDigitRow, c)) {
        return DecodedKey{extendedKey(*scanCode)};
    }
    return std::nullopt;
}

std::optional<DecodedKey> characterKey(int code) {
    if (code == nulCode) {
        return DecodedKey{extendedKey(ctrlAtScanCode)};
    }
    if (code == deleteCode) {
        return DecodedKey{ordinaryKey(backspaceCode)};
    }
    if (code > 0 && code < firstCodePageCode) {
        return DecodedKey{ordinaryKey(static_cast<unsigned char>(code))};
    }
    if (code >= firstCodePageCode) {
        if (auto pcCode = cp437Code(static_cast<char32_t>(code))) {
            return DecodedKey{ordinaryKey(*pcCode)};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyText> keyForName(std::string_view name) {
    if (auto code = lookUp(characterKeys, name)) {
        return ordinaryKey(*code);
    }
    if (auto scanCode = lookUp(extendedKeys, name)) {
        return extendedKey(*scanCode);
    }
    if (auto scanCode = lookUp(extendedKeyAliases, name)) {
        return extendedKey(*scanCode);
    }
    return std::nullopt;
}

std::vector<DecodedKey> KeyDecoder::decode(const TerminalKey &key, TimePoint now) {
    std::vector<DecodedKey> keys = expire(now);
    if (escapeSince_) {
        escapeSince_.reset();
        if (auto combination = altKey(key)) {
            keys.push_back(std::move(*combination));
            return keys;
        }
        keys.push_back(DecodedKey{ordinaryKey(escapeCode)});
    }
    if (key.isKeyCode) {
        if (auto text = keyForName(key.name)) {
            keys.push_back(DecodedKey{std::move(*text)});
        }
    } else if (key.code == escapeCode) {
        escapeSince_ = now;
    } else if (auto decoded = characterKey(key.code)) {
        keys.push_back(std::move(*decoded));
    }
    return keys;
}

std::vector<DecodedKey> KeyDecoder::expire(TimePoint now) {
    if (escapeSince_ && now - *escapeSince_ >= escapeWait_) {
        escapeSince_.reset();
        return {DecodedKey{ordinaryKey(escapeCode)}};
    }
    return {};
}

std::optional<TimePoint> KeyDecoder::deadline() const {
    if (!escapeSince_) {
        return std::nullopt;
    }
    return *escapeSince_ + escapeWait_;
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
