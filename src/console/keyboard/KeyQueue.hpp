#pragma once

#include "console/keyboard/Keys.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace console {

// The keyboard's type-ahead: keys in the order typed, and which of them came from the
// break key, so that a break pressed but not yet fetched can be noticed. Each key costs a few
// bytes, and every operation takes the same time however many keys wait.
class KeyQueue {
public:
    // Takes a key of one or two characters; anything else is a fault of the caller.
    void push(const KeyText &key);
    // The break key: code 3, then the extended key with scan code 0.
    void pushBreak();

    bool empty() const { return keys_.empty(); }
    // Whether a key of the break key is still waiting.
    bool breakPending() const { return breakKeys_ > 0; }
    // Whether the next key to come out is the break key's.
    bool nextIsBreak() const { return !keys_.empty() && keys_.front().fromBreak; }
    KeyText pop();

private:
    struct QueuedKey {
        std::array<char, maxKeyLength> characters;
        std::uint8_t length;
        bool fromBreak;
    };
    void pushKey(const KeyText &key, bool fromBreak);

    std::deque<QueuedKey> keys_;
    std::size_t breakKeys_ = 0;
};

} // namespace console
