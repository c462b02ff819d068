#pragma once

#include "console/screen/Cp437.hpp"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A prompt of the DOS tests' preview table, tests/dos/preview-prompts.txt.
struct PreviewPrompt {
    std::string name;
    std::string prompt; // UTF-8, as the table has it
};

// The table's cases: a name, blanks, then the text after "PROMPT " (in double quotes where it
// starts or ends with blanks); "#" starts a comment.
inline std::vector<PreviewPrompt> previewPrompts(const std::string &tablePath) {
    std::ifstream table(tablePath);
    if (!table) {
        throw std::runtime_error("cannot read " + tablePath);
    }
    std::vector<PreviewPrompt> cases;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t nameEnd = line.find(' ');
        const std::size_t promptStart = line.find_first_not_of(' ', nameEnd);
        if (nameEnd == std::string::npos || promptStart == std::string::npos) {
            throw std::runtime_error("a case without a prompt: " + line);
        }
        std::string prompt = line.substr(promptStart);
        // In double quotes the text keeps the blanks at its ends.
        if (prompt.size() >= 2 && prompt.front() == '"' && prompt.back() == '"') {
            prompt = prompt.substr(1, prompt.size() - 2);
        }
        cases.push_back({line.substr(0, nameEnd), prompt});
    }
    return cases;
}

// The UTF-8 text in code page 437, each character as the byte whose glyph it is.
inline std::string inCodePage437(const std::string &utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int i = 1; i < length; ++i) {
            character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        const auto code = console::cp437Code(character);
        if (!code) {
            throw std::runtime_error("not in code page 437: " + utf8);
        }
        bytes.push_back(static_cast<char>(*code));
        at += static_cast<std::size_t>(length);
    }
    return bytes;
}

} // namespace testing_support
