/*
 * Gets the PROMPT line in force out of a file named by a DOS name on the drive or by a host path,
 * or else a problem with its message ready to show. Both ways first settle on an open folder and a
 * file name in it, then share one reading: chunks go to a PromptLineFinder until it wants no more
 * or the file ends, and only then is it asked for the result.
 */
#include "dosprompt/PromptFile.hpp"

#include "dosprompt/PrintableText.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace dosprompt {

std::string shownName(std::string_view dosName) {
    return "\"" + printable(dosName) + "\"";
}

// Host paths are UTF-8, so they must not go through printable as DOS names do: it would show each
// byte of an accented letter as a code page glyph of its own.
std::string shownHostPath(std::string_view hostPath) {
    return "\"" + withControlsShown(hostPath) + "\"";
}

namespace {

// The flag set in the default case marks a file that was not found, as it does in openHostFile;
// the other two problems leave it at its default.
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
console::HostStatus readPromptLine(console::FileSystem &fileSystem,
                                   console::FileSystem::Handle folder, const std::string &name,
                                   PromptLineFinder &finder) {
    const auto opened = fileSystem.openForReading(folder, name);
    if (!opened.ok()) {
        return console::HostFailure{opened.error()};
    }
    const console::FileSystem::Handle handle = opened.value();
    std::vector<std::uint8_t> chunk(readChunkSize);
    std::uint64_t offset = 0;
    console::HostStatus result;
    for (;;) {
        const auto read = fileSystem.readAt(handle, offset, chunk);
        if (!read.ok()) {
            result = console::HostFailure{read.error()};
            break;
        }
        const std::size_t count = read.value();
        offset += count;
        const bool more =
            finder.take(std::string_view(reinterpret_cast<const char *>(chunk.data()), count));
        // A chunk that is not full counts as the end of the file, so a file of exactly 64 KiB
        // takes a second read, which brings 0 bytes.
        if (!more || count < chunk.size()) {
            break;
        }
    }
    // Both ways out of the loop pass here, so the handle is closed after a failed read too. The
    // read error, having come first, is the one reported; a failed close counts only when the
    // reading went well.
    const console::HostStatus closed = fileSystem.close(handle);
    return result.ok() ? closed : result;
}

// The prompt in force after the file has run; the file as the messages name it.
std::variant<PromptLine, PromptFileProblem>
promptOfFile(console::FileSystem &fileSystem, console::FileSystem::Handle folder,
             const std::string &name, const std::string &shown, const DosModel &dos) {
    PromptLineFinder finder(dos);
    if (const console::HostStatus read = readPromptLine(fileSystem, folder, name, finder);
        !read.ok()) {
        // The error is given to strerror, so it has to be an errno value. Returning here keeps a
        // file that broke off halfway from passing for one without a PROMPT line, or from giving
        // the prompt of its first part.
        return PromptFileProblem{"cannot read " + shown + ": " + std::strerror(read.error())};
    }
    auto prompt = finder.finish();
    if (!prompt) {
        return PromptFileProblem{shown + " has no PROMPT line"};
    }
    return std::move(*prompt);
}

} // namespace

std::variant<PromptLine, PromptFileProblem>
loadPromptLine(const console::DosDrive &drive, std::string_view dosName, const DosModel &dos) {
    console::FileSystem &fileSystem = drive.fileSystem();
    const auto found = drive.hostFile(dosName);
    if (const auto *error = std::get_if<console::ErrorCode>(&found)) {
        return nameProblem(*error, dosName);
    }
    const console::HostFile &file = std::get<console::HostFile>(found);
    if (!file.exists) {
        // The name was good but nothing stands there. This error code is none of those nameProblem
        // singles out, so it gives the "no such file" message.
        return nameProblem(console::ErrorCode::tooManyFiles, dosName);
    }
    return promptOfFile(fileSystem, file.folder.handle(), file.name, shownName(dosName), dos);
}

std::variant<console::HostFile, PromptFileProblem> openHostFile(console::FileSystem &fileSystem,
                                                                const std::string &hostPath) {
    // Made once for the three failures below, with the path as the caller gave it, not as
    // resolved.
    const PromptFileProblem noSuchFile{shownHostPath(hostPath) + ": no such file", true};
    const auto path = fileSystem.canonicalPath(hostPath);
    if (!path.ok()) {
        return noSuchFile;
    }
    const std::filesystem::path resolved(path.value());
    // The file's folder is opened in the way of a drive's root: /home/a/P.BAT gives the folder
    // /home/a and the name P.BAT in it.
    const auto opened = fileSystem.openDrive(resolved.parent_path().string());
    if (!opened.ok()) {
        return noSuchFile;
    }
    console::HostFile file{resolved.string(), true, console::OpenFolder(fileSystem, opened.value()),
                           resolved.filename().string()};
    // Asked through the open folder, as the later reading is; a directory or a device is answered
    // like a missing file.
    if (fileSystem.entryKind(file.folder.handle(), file.name) != console::EntryKind::regularFile) {
        return noSuchFile;
    }
    return file;
}

std::variant<PromptLine, PromptFileProblem> loadHostPromptLine(console::FileSystem &fileSystem,
                                                               const std::string &hostPath,
                                                               const DosModel &dos) {
    auto opened = openHostFile(fileSystem, hostPath);
    if (auto *problem = std::get_if<PromptFileProblem>(&opened)) {
        return std::move(*problem);
    }
    // This refers into the variant above, which must therefore live until the reading is done.
    const console::HostFile &file = std::get<console::HostFile>(opened);
    return promptOfFile(fileSystem, file.folder.handle(), file.name, shownHostPath(hostPath), dos);
}

} // namespace dosprompt
