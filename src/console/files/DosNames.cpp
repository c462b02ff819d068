#include "console/files/DosNames.hpp"

#include "console/base/AsciiCase.hpp"
#include "console/base/AsciiCodes.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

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

std::string joined(const std::string &directory, const std::string &name) {
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

// The entry of a folder that a DOS part names: the one spelt exactly as DOS spells it, else the
// first whose upper-case spelling is the DOS part; none when the folder has no such entry.
std::variant<std::optional<std::string>, ErrorCode>
lookUp(FileSystem &fileSystem, FileSystem::Handle folder, const std::string &part) {
    auto listed = fileSystem.listFolder(folder);
    if (!listed.ok()) {
        return ErrorCode::tooManyFiles;
    }
    return entryMatching(std::move(listed.value()), part);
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

DosDrive::DosDrive(FileSystem &fileSystem, std::string root)
    : fileSystem_(fileSystem), root_(std::move(root)) {}

// Each folder on the way is opened from the one before, never through a link: a folder swapped
// for a link while the name is looked up, or afterwards, cannot lead the file outside the drive.
std::variant<HostFile, ErrorCode> DosDrive::hostFile(std::string_view dosName) const {
    const auto parsed = parseDosName(dosName);
    if (const auto *error = std::get_if<ErrorCode>(&parsed)) {
        return *error;
    }
    const DosPath &parts = std::get<DosPath>(parsed);

    const auto opened = fileSystem_.openDrive(root_);
    if (!opened.ok()) {
        return ErrorCode::tooManyFiles;
    }
    OpenFolder folder(fileSystem_, opened.value());
    const auto root = fileSystem_.canonicalPath(root_);
    if (!root.ok()) {
        return ErrorCode::tooManyFiles;
    }
    std::string path = root.value();
    for (auto part = parts.begin(); part + 1 != parts.end(); ++part) {
        const auto found = lookUp(fileSystem_, folder.handle(), *part);
        if (const auto *error = std::get_if<ErrorCode>(&found)) {
            return *error;
        }
        const auto &name = std::get<std::optional<std::string>>(found);
        if (!name) {
            return ErrorCode::tooManyFiles;
        }
        auto next = fileSystem_.openFolder(folder.handle(), *name);
        if (!next.ok()) {
            return ErrorCode::tooManyFiles;
        }
        folder = OpenFolder(fileSystem_, next.value());
        path = joined(path, *name);
    }
    const auto found = lookUp(fileSystem_, folder.handle(), parts.back());
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        return *error;
    }
    const auto &name = std::get<std::optional<std::string>>(found);
    if (!name) {
        return HostFile{joined(path, parts.back()), false, std::move(folder), parts.back()};
    }
    // Only a regular file is ever written to: a directory, a link, a device, a FIFO or a socket
    // is no file DOS can open.
    if (fileSystem_.entryKind(folder.handle(), *name) != EntryKind::regularFile) {
        return ErrorCode::tooManyFiles;
    }
    return HostFile{joined(path, *name), true, std::move(folder), *name};
}

} // namespace console
