/*
 * Computes byte counts by building the real escape sequence and measuring it.
 */
#include "LeastEcho.hpp"

#include <string>

namespace bench {

std::size_t leastCursorMoveBytes(int row, int column) {
    std::string move = "\033[" + std::to_string(row);
    if (column != 1) {
        move += ";" + std::to_string(column);
    }
    move += "H";
    return move.size();
}

LeastBytes leastBytesToShow(int row, int column, std::size_t textLength) {
    // One character at row 5, column 10 takes 7 + 1 = 8 bytes, or 16 with the colour change.
    const std::size_t coloursSet = leastCursorMoveBytes(row, column) + textLength;
    return {coloursSet, coloursSet + leastColourChange.size()};
}

} // namespace bench
