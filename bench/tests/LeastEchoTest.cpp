#include "LeastEcho.hpp"

#include <gtest/gtest.h>

namespace bench {
namespace {

struct Place {
    int row;
    int column;
    std::size_t move;
};

// At column 1 the column is left out of the move; elsewhere it takes its digits and a ';'.
TEST(LeastEcho, CursorMoveLeavesOutColumnOne) {
    for (const Place place :
         {Place{15, 1, 5}, Place{15, 12, 8}, Place{15, 100, 9}, Place{5, 1, 4}, Place{5, 9, 6}}) {
        EXPECT_EQ(leastCursorMoveBytes(place.row, place.column), place.move)
            << place.row << ";" << place.column;
    }
}

// The echoes of "Print path+" on row 15: at column 1, 12 and 23.
TEST(LeastEcho, EchoesWithAndWithoutAColourChange) {
    const std::size_t echo = 11;
    EXPECT_EQ(leastBytesToShow(15, 1, echo).coloursSet, 16u);
    EXPECT_EQ(leastBytesToShow(15, 1, echo).oneColourChange, 24u);
    EXPECT_EQ(leastBytesToShow(15, 12, echo).coloursSet, 19u);
    EXPECT_EQ(leastBytesToShow(15, 23, echo).oneColourChange, 27u);
}

} // namespace
} // namespace bench
