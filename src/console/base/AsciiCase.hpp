#pragma once

#include <string>
#include <string_view>

namespace console {

// Case as DOS knows it: only the letters A to Z have two; every other byte, code page
// characters included, stays as it is.
constexpr char upperCase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

constexpr char lowerCase(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char &character : upper) {
        character = upperCase(character);
    }
    return upper;
}

} // namespace console
