#pragma once

#include <deque>
#include <optional>
#include <string>

namespace console {

// A key as text: one character, or NUL and the PC scan code for an extended key.
using KeyText = std::string;

inline KeyText ordinaryKey(unsigned char code) {
    return KeyText(1, static_cast<char>(code));
}
inline KeyText extendedKey(unsigned char scanCode) {
    return KeyText{'\0', static_cast<char>(scanCode)};
}

inline constexpr unsigned char ctrlCCode = 3;

// The keyboard's type-ahead: keys in the order typed, and which of them came from the
// break key, so that a break pressed but not yet fetched can be noticed.
class KeyQueue {
public:
    void push(KeyText key) { keys_.push_back({std::move(key), false}); }
    // The break key: code 3, then the extended key with scan code 0.
    void pushBreak() {
        keys_.push_back({ordinaryKey(ctrlCCode), true});
        keys_.push_back({extendedKey(0), true});
    }

    // The program must end before any further key: a signal asked it to, or the terminal went
    // away (a hang-up, SIGHUP, also when no signal came). The first one counts.
    void pushEnding(int signalNumber) {
        if (!ending_) {
            ending_ = signalNumber;
        }
    }
    std::optional<int> ending() const { return ending_; }

    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    bool breakPending() const {
        for (const auto &key : keys_) {
            if (key.fromBreak) {
                return true;
            }
        }
        return false;
    }
    KeyText pop() {
        KeyText key = std::move(keys_.front().text);
        keys_.pop_front();
        return key;
    }

private:
    struct QueuedKey {
        KeyText text;
        bool fromBreak;
    };
    std::deque<QueuedKey> keys_;
    std::optional<int> ending_;
};

} // namespace console
