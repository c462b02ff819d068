/*
 * Gives the two sides of a screen comparison as text in one layout: a stored file without its
 * comment lines, cut down to its glyph rows, and the same rows drawn from the screen model.
 */
#include "ExpectedScreens.hpp"

#include "console/screen/Cp437.hpp"

#include <fstream>
#include <stdexcept>

namespace testing_support {

std::string expectedScreen(const std::string &fileName) {
    const std::string path = std::string(EXPECTED_SCREENS_DIR) + "/" + fileName;
    std::ifstream file(path);
    if (!file) {
        // A missing file throws, so it cannot pass for an empty screen.
        throw std::runtime_error("cannot read " + path);
    }
    std::string content;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with('#')) {
            content += line;
            content += '\n';
        }
    }
    return content;
}

std::string glyphRows(const std::string &described) {
    // Without the marker, find() gives npos and the whole text is returned.
    return described.substr(0, described.find("foreground:"));
}

std::string glyphRows(const console::Screen &screen) {
    std::string rows = "glyphs:\n";
    for (int row = 1; row <= console::screenRows; ++row) {
        rows += '|';
        for (int column = 1; column <= console::screenColumns; ++column) {
            console::appendUtf8(rows, console::cp437Glyph(screen.cell(row, column).character));
        }
        rows += "|\n";
    }
    return rows;
}

} // namespace testing_support
