/*
 * Checks that a queue of typed keys hands them back whole and in order, reports a break until the
 * last of its keys is taken, and refuses text that is not one key.
 */
#include "console/keyboard/KeyQueue.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using console::extendedKey;
using console::KeyQueue;
using console::KeyText;
using console::ordinaryKey;

TEST(KeyQueueTest, KeysComeOutWholeAndInTheOrderTyped) {
    const std::vector<KeyText> keys = {ordinaryKey('a'), extendedKey(72), ordinaryKey(255),
                                       extendedKey(0),   ordinaryKey(1),  extendedKey(255)};
    KeyQueue queue;
    for (const KeyText &key : keys) {
        queue.push(key);
    }
    for (const KeyText &key : keys) {
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.pop(), key);
    }
    EXPECT_TRUE(queue.empty());
}

TEST(KeyQueueTest, BreakIsPendingUntilBothItsKeysAreTaken) {
    KeyQueue queue;
    queue.push(ordinaryKey(3));
    EXPECT_FALSE(queue.breakPending()) << "Ctrl-C typed is no break";
    queue.pushBreak();
    queue.push(ordinaryKey('z'));
    queue.pushBreak();
    // A break queues two keys, ordinary 3 and then extended 0, so the queue holds six. The third
    // pop finishes the first break, yet pending stays true because the second still waits behind
    // 'z'.
    const std::vector<std::pair<KeyText, bool>> takenThenPending = {
        {ordinaryKey(3), true},   {ordinaryKey(3), true}, {extendedKey(0), true},
        {ordinaryKey('z'), true}, {ordinaryKey(3), true}, {extendedKey(0), false},
    };
    for (const auto &[key, pendingAfter] : takenThenPending) {
        EXPECT_EQ(queue.pop(), key);
        EXPECT_EQ(queue.breakPending(), pendingAfter) << "after " << int(key.back());
    }
}

TEST(KeyQueueTest, TextThatIsNoKeyIsRefused) {
    KeyQueue queue;
    EXPECT_THROW(queue.push(""), std::invalid_argument);
    EXPECT_THROW(queue.push("abc"), std::invalid_argument);
    // A refused push must leave nothing behind, so the pop that follows finds an empty queue and
    // throws.
    EXPECT_TRUE(queue.empty());
    EXPECT_THROW(queue.pop(), std::logic_error);
}

} // namespace
