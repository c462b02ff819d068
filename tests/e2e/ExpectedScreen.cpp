/*
 * Compares two screen snapshots cell by cell, from the top row down, and stops at the first
 * difference, which it returns as text with both screens drawn below it.
 */
#include "ExpectedScreen.hpp"

namespace e2e {

std::string cellDifference(const ScreenSnapshot &shown, const ScreenSnapshot &expected,
                           const std::set<int> &rowsLeftOut) {
    const std::string screens =
        "\nshown:\n" + describeScreen(shown) + "expected:\n" + describeScreen(expected);
    // The loops below take their bounds from the shown screen alone, so both must have the same
    // size before any cell is compared.
    if (shown.rows != expected.rows || shown.columns != expected.columns) {
        return "the screens differ in size" + screens;
    }
    for (int row = 1; row <= shown.rows; ++row) {
        if (rowsLeftOut.contains(row)) {
            continue;
        }
        for (int column = 1; column <= shown.columns; ++column) {
            if (shown.cell(row, column) != expected.cell(row, column)) {
                return "row " + std::to_string(row) + ", column " + std::to_string(column) +
                       " differs" + screens;
            }
        }
    }
    return "";
}

} // namespace e2e
