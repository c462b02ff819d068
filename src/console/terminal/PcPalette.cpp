/*
 * Spells PC colour numbers as 24-bit colour parameters, looking each up in the palette and
 * appending its parts in decimal to the caller's string.
 */
#include "console/terminal/PcPalette.hpp"

#include <charconv>

namespace console {

namespace {

void appendRgb(std::string &out, std::string_view selector, int pcColour) {
    // The remainder keeps the index inside the table: 17 wraps to 1, blue.
    const RgbColour &colour = pcPalette[static_cast<std::size_t>(pcColour) % pcPalette.size()];
    out += selector;
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
        // A part is at most 255, three digits, so to_chars cannot run out of room.
        char digits[4];
        const auto end = std::to_chars(digits, digits + sizeof digits, part).ptr;
        out += ';';
        out.append(digits, end);
    }
}

} // namespace

void appendPcColours(std::string &out, std::optional<int> foreground,
                     std::optional<int> background) {
    if (!foreground && !background) {
        return;
    }
    out += "\x1b[";
    if (foreground) {
        appendRgb(out, "38;2", *foreground);
    }
    if (background) {
        // Joins both colours in one sequence: 6 on 1 gives 38;2;170;85;0;48;2;0;0;170.
        if (foreground) {
            out += ';';
        }
        appendRgb(out, "48;2", *background);
    }
    out += 'm';
}

} // namespace console
