#include "dosprompt/PromptFile.hpp"

#include "console/files/DosNames.hpp"
#include "dosprompt/PrintableText.hpp"

#include <array>
#include <cstdint>
#include <cstring>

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

constexpr std::size_t readChunkSize = 4096;

// Reads the whole file through the drive's file system, which opens nothing but a regular file
// and never waits at the open.
console::HostError readText(console::FileSystem &fileSystem, const console::HostFile &file,
                            std::string &text) {
    const auto opened = fileSystem.openForReading(file.folder.handle(), file.name);
    if (!opened.ok()) {
        return opened.error();
    }
    const console::FileSystem::Handle handle = opened.value();
    std::array<std::uint8_t, readChunkSize> chunk{};
    std::uint64_t offset = 0;
    console::HostError error = 0;
    for (;;) {
        const auto read = fileSystem.readAt(handle, offset, chunk);
        if (!read.ok()) {
            error = read.error();
            break;
        }
        const std::size_t count = read.value();
        text.append(reinterpret_cast<const char *>(chunk.data()), count);
        offset += count;
        if (count < chunk.size()) {
            break;
        }
    }
    const console::HostStatus closed = fileSystem.close(handle);
    return error != 0 ? error : closed.error();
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
    if (const console::HostError error = readText(fileSystem, file, text)) {
        return PromptFileProblem{"cannot read " + shownName(dosName) + ": " + std::strerror(error)};
    }
    auto prompt = findPromptLine(text);
    if (!prompt) {
        return PromptFileProblem{shownName(dosName) + " has no PROMPT line"};
    }
    return std::move(*prompt);
}

} // namespace dosprompt
