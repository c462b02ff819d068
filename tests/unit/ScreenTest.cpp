/*
 * Checks that a new screen has its cursor in row 1.
 */
#include "console/Screen.hpp"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { console::Screen s; EXPECT_EQ(s.cursor().row, 1); }
