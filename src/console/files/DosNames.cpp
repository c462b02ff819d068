#include "console/files/DosNames.hpp"

#include "console/base/AsciiCase.hpp"
#include "console/base/AsciiCodes.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace console {

namespace {

constexpr char currentDrive = 'C';
constexpr char driveSeparator = ':';
constexpr std::size_t nameFieldLength = 8;
constexpr std::size_t extensionFieldLength = 3;
// A blank is among them: COMMAND.COM ends a name at a blank, so a file whose name holds one
// (a Tab typed into the name is stored as blanks) could never be run.
constexpr std::string_view forbiddenCharacters = "\"*+,:;<=>?[]| ";
// The names DOS keeps for its devices, with or without an extension and in any directory.
constexpr std::array<std::string_view, 12> deviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool isSeparator(char character) {
    return character == '\\' || character == '/';
}

bool usableCharacter(char character) {
    const auto code = static_cast<unsigned char>(character);
    return code >= firstPrintable && code < firstBeyondAscii &&
           forbiddenCharacters.find(character) == std::string_view::npos;
}

// The 8.3 rule: a name of at most 8 characters and an extension of at most 3. A longer one is
// refused, never cut: a cut name is another file's name.
bool fitsEightDotThree(std::string_view name, std::string_view extension) {
    return name.size() <= nameFieldLength && extension.size() <= extensionFieldLength;
}

bool isDeviceName(std::string_view name) {
    return std::find(deviceNames.begin(), deviceNames.end(), name) != deviceNames.end();
}

// One part of a path as DOS spells it, or nothing when it cannot be used.
std::optional<std::string> dosPart(std::string_view part) {
    if (!std::all_of(part.begin(), part.end(), [](char character) {
            return character == '.' || usableCharacter(character);
        })) {
        return std::nullopt;
    }
    const std::size_t dot = part.find('.');
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : part.substr(dot + 1);
    if (extension.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string name = upperCase(part.substr(0, dot));
    const std::string extensionField = upperCase(extension);
    if (name.empty() || !fitsEightDotThree(name, extensionField) || isDeviceName(name)) {
        return std::nullopt;
    }
    return extensionField.empty() ? name : name + "." + extensionField;
}

} // namespace

std::optional<std::string> entryMatching(std::vector<std::string> names, const std::string &part) {
    std::sort(names.begin(), names.end());
    auto match = std::find(names.begin(), names.end(), part);
    if (match == names.end()) {
        match = std::find_if(names.begin(), names.end(),
                             [&](const std::string &name) { return upperCase(name) == part; });
    }
    if (match == names.end()) {
        return std::nullopt;
    }
    return *match;
}

std::variant<DosPath, ErrorCode> parseDosName(std::string_view name) {
    std::optional<char> drive;
    if (name.size() >= 2 && name[1] == driveSeparator) {
        const char letter = upperCase(name[0]);
        if (letter >= 'A' && letter <= 'Z') {
            drive = letter;
            name.remove_prefix(2);
        }
    }
    // The current directory is the root, so a leading backslash changes nothing.
    if (!name.empty() && isSeparator(name.front())) {
        name.remove_prefix(1);
    }
    DosPath path;
    for (;;) {
        const auto end = std::find_if(name.begin(), name.end(), isSeparator);
        const std::string_view part(name.begin(), end);
        if (part == "..") {
            if (!path.empty()) {
                path.pop_back();
            }
        } else if (part != ".") {
            std::optional<std::string> dos = dosPart(part);
            if (!dos) {
                return ErrorCode::badFileNumber;
            }
            path.push_back(std::move(*dos));
        }
        if (end == name.end()) {
            break;
        }
        name = std::string_view(end + 1, name.end());
    }
    if (path.empty()) {
        return ErrorCode::badFileNumber;
    }
    // The name is checked before its drive, so that a bad name is a bad name on any drive.
    if (drive && *drive != currentDrive) {
        return ErrorCode::diskNotReady;
    }
    return path;
}

} // namespace console
