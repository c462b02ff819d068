#include "console/terminal/ScreenTranscript.hpp"

#include "console/screen/Cp437.hpp"

#include <vector>

namespace console {

namespace {

// The codes whose glyph is a blank: NUL, the space and the no-break space.
bool showsBlank(char code) {
    const auto c = static_cast<unsigned char>(code);
    return c == 0 || c == ' ' || c == 255;
}

} // namespace

std::string screenTranscript(const Screen &screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screenRows; ++row) {
        std::string text = screen.rowText(row);
        while (!text.empty() && showsBlank(text.back())) {
            text.pop_back();
        }
        rows.push_back(cp437ToUtf8(text));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    std::string transcript;
    for (const std::string &row : rows) {
        transcript += row;
        transcript += '\n';
    }
    return transcript;
}

} // namespace console
