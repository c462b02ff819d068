/*
 * Fills a prompt to its capacity and checks that parts are numbered from 1 and that one more is
 * refused without moving nextPart or disturbing the stored parts.
 */
#include "builder/PromptParts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PromptPartsTest, StoresInOrderAndRefusesTheHundredAndFirst) {
    builder::PromptParts prompt;
    for (int i = 1; i <= builder::partCapacity; ++i) {
        ASSERT_FALSE(prompt.full());
        ASSERT_TRUE(prompt.store("$" + std::to_string(i)));
    }
    EXPECT_TRUE(prompt.full());
    EXPECT_FALSE(prompt.store("$x"));
    EXPECT_EQ(prompt.nextPart, builder::partCapacity + 1);
    EXPECT_EQ(prompt.parts[1], "$1");
    EXPECT_EQ(prompt.parts[builder::partCapacity], "$100");
}

} // namespace
