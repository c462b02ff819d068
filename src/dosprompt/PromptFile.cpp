#include "dosprompt/PromptFile.hpp"

#include "console/files/DosNames.hpp"
#include "dosprompt/PrintableText.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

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
        return {shownName(dosName) + ": no such file on drive C:", true};
    }
}

constexpr std::size_t readChunkSize = 64 * 1024;

// Reads the file through the drive's file system, which opens nothing but a regular file and
// never waits at the open, a piece at a time up to its end-of-file byte, as DOS does: only
// the piece and the line being read are held, however large the file.
console::HostError readPromptLine(console::FileSystem &fileSystem, const std::string &path,
                                  PromptLineFinder &finder) {
    console::FileSystem::Handle handle = -1;
    if (const console::HostError error = fileSystem.openForReading(path, handle)) {
        return error;
    }
    std::vector<std::uint8_t> chunk(readChunkSize);
    std::uint64_t offset = 0;
    console::HostError error = 0;
    for (;;) {
        std::size_t count = 0;
        error = fileSystem.readAt(handle, offset, chunk, count);
        if (error != 0) {
            break;
        }
        offset += count;
        const bool more =
            finder.take(std::string_view(reinterpret_cast<const char *>(chunk.data()), count));
        if (!more || count < chunk.size()) {
            break;
        }
    }
    const console::HostError closed = fileSystem.close(handle);
    return error != 0 ? error : closed;
}

// The prompt in force after the file has run; the file as the messages name it.
std::variant<PromptLine, PromptFileProblem>
promptOfFile(console::FileSystem &fileSystem, const std::string &path, const std::string &shown) {
    PromptLineFinder finder;
    if (const console::HostError error = readPromptLine(fileSystem, path, finder)) {
        return PromptFileProblem{"cannot read " + shown + ": " + std::strerror(error)};
    }
    auto prompt = finder.finish();
    if (!prompt) {
        return PromptFileProblem{shown + " has no PROMPT line"};
    }
    return std::move(*prompt);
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
    return promptOfFile(fileSystem, file.path, shownName(dosName));
}

std::variant<PromptLine, PromptFileProblem> loadHostPromptLine(console::FileSystem &fileSystem,
                                                               const std::string &hostPath) {
    const std::string shown = "\"" + withControlsShown(hostPath) + "\"";
    std::string path;
    if (fileSystem.canonicalPath(hostPath, path) != 0 ||
        fileSystem.entryKind(path) != console::EntryKind::regularFile) {
        return PromptFileProblem{shown + ": no such file", true};
    }
    return promptOfFile(fileSystem, path, shown);
}

} // namespace dosprompt
