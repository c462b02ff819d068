/*
 * Both pushes go through pushKey, which appends to a deque that pop empties from the front, and
 * breakKeys_ follows the marked entries in and out so that a waiting break is known without a
 * search.
 */
#include "console/keyboard/KeyQueue.hpp"

#include <algorithm>
#include <stdexcept>

namespace console {

void KeyQueue::push(const KeyText &key) {
    pushKey(key, false);
}

void KeyQueue::pushBreak() {
    // Both halves carry the mark, so one press adds two to breakKeys_ and breakPending holds until
    // the second is popped.
    pushKey(ordinaryKey(ctrlCCode), true);
    pushKey(extendedKey(0), true);
}

void KeyQueue::pushKey(const KeyText &key, bool fromBreak) {
    if (key.empty() || key.size() > maxKeyLength) {
        throw std::invalid_argument("a key is one or two characters");
    }
    QueuedKey queued{};
    std::copy(key.begin(), key.end(), queued.characters.begin());
    queued.length = static_cast<std::uint8_t>(key.size());
    queued.fromBreak = fromBreak;
    keys_.push_back(queued);
    if (fromBreak) {
        ++breakKeys_;
    }
}

KeyText KeyQueue::pop() {
    if (keys_.empty()) {
        throw std::logic_error("no key is waiting");
    }
    const QueuedKey key = keys_.front();
    keys_.pop_front();
    if (key.fromBreak) {
        --breakKeys_;
    }
    return KeyText(key.characters.data(), key.length);
}

} // namespace console
