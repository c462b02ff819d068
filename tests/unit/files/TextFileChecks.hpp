#pragma once

#include "Bytes.hpp"
#include "ConsoleTextFiles.hpp"
#include "ScreenText.hpp"
#include "console/files/TextFiles.hpp"
#include "console/screen/Screen.hpp"

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

// Bytes of text files and the reports their faults give, for the text-file tests.
namespace text_file_checks {

using testing_support::Bytes;

inline constexpr std::uint8_t eof = 0x1A;

inline Bytes operator+(Bytes left, const Bytes &right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

inline Bytes repeated(std::size_t count, char character) {
    return Bytes(count, static_cast<std::uint8_t>(character));
}

inline Bytes zeros(std::size_t count) {
    return Bytes(count, 0);
}

// Old text of a file: letters only, so it holds no end-of-file byte.
inline Bytes letters(std::size_t count) {
    Bytes bytes;
    for (std::size_t index = 0; index < count; ++index) {
        bytes.push_back(static_cast<std::uint8_t>('a' + index % 26));
    }
    return bytes;
}

inline Bytes slice(const Bytes &bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

inline std::string textOf(const Bytes &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The rows of the screen that carry text, trailing blanks removed.
inline std::vector<std::string> screenLines(const console::Screen &screen) {
    std::vector<std::string> lines;
    for (int row = 1; row <= console::screenRows; ++row) {
        std::string line = testing_support::trimmedRow(screen, row);
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

inline bool isReport(const std::string &line, const std::string &message) {
    return std::regex_match(line, std::regex(message + " at address [0-9A-F]{4}:[0-9A-F]{4}"));
}

// The PROMPT line of the worked example: entries T ($p) and O ($g).
inline void writePrompt(console::TextFiles &files) {
    files.writeText("PROMPT ", false);
    files.writeText("$p", false);
    files.writeText("$g", false);
}

} // namespace text_file_checks
