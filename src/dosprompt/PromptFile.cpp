#include "dosprompt/PromptFile.hpp"

#include "console/files/DosNames.hpp"
#include "dosprompt/PrintableText.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dosprompt {

namespace {

std::string shownName(std::string_view dosName) {
    return "\"" + printable(dosName) + "\"";
}

PromptFileProblem nameProblem(console::ErrorCode code, std::string_view dosName) {
    switch (code) {
    case console::ErrorCode::badFileNumber:
        return {shownName(dosName) + " is not a usable DOS file name"};
    case console::ErrorCode::diskNotReady:
        return {shownName(dosName) + " is on a drive that is not ready: the drive is C:"};
    default:
        return {shownName(dosName) + ": no such file on drive C:"};
    }
}

bool readText(const std::string &path, std::string &text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

std::variant<PromptLine, PromptFileProblem> loadPromptLine(console::FileSystem &fileSystem,
                                                           const std::string &driveRoot,
                                                           std::string_view dosName) {
    const console::DosDrive drive(fileSystem, driveRoot);
    const auto found = drive.hostFile(dosName);
    if (const auto *error = std::get_if<console::ErrorCode>(&found)) {
        return nameProblem(*error, dosName);
    }
    const console::HostFile &file = std::get<console::HostFile>(found);
    if (!file.exists) {
        return nameProblem(console::ErrorCode::tooManyFiles, dosName);
    }
    std::string text;
    if (!readText(file.path, text)) {
        return PromptFileProblem{"cannot read " + shownName(dosName) + ": " + std::strerror(errno)};
    }
    auto prompt = findPromptLine(text);
    if (!prompt) {
        return PromptFileProblem{shownName(dosName) + " has no PROMPT line"};
    }
    return std::move(*prompt);
}

} // namespace dosprompt
