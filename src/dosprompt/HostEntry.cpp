/*
 * Puts into words why a path or a DOS name gives no readable file, or gives nothing when there is
 * no particular reason to tell. A host path is judged by its status in one step. A DOS name is
 * walked part by part from the drive's root, each folder opened from the one before it, and the
 * walk ends at the first part that is missing, is a link or cannot be opened. Both ways describe
 * the entry they reach by its file type in the same words.
 */
#include "dosprompt/HostEntry.hpp"

#include "console/files/DosNames.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>

namespace dosprompt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view leadsNowhere = "is a link that leads nowhere";

// What an entry that is no regular file is; nothing for a regular file.
std::optional<std::string> notAFile(const fs::file_status &status) {
    std::string_view kind;
    switch (status.type()) {
    case fs::file_type::directory:
        kind = "a directory";
        break;
    case fs::file_type::fifo:
        kind = "a FIFO";
        break;
    case fs::file_type::character:
    case fs::file_type::block:
        kind = "a device";
        break;
    case fs::file_type::socket:
        kind = "a socket";
        break;
    default:
        // A missing or unreadable entry lands here along with a regular file, so a status that
        // failed gives no reason instead of a wrong one.
        return std::nullopt;
    }
    return "is " + std::string(kind) + ", not a file";
}

// Compares whole path components, not characters: with the root /dos, /dos/a is inside and /dosx
// is not. The root itself counts as inside.
bool isInside(const fs::path &root, const fs::path &path) {
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

} // namespace

std::optional<std::string> refusedHostEntry(const std::string &path) {
    std::error_code error;
    // The link's own status is needed as well, because status() follows links and reports a
    // dangling one as not found, just like a name that is not there.
    const fs::file_status link = fs::symlink_status(path, error);
    if (error) {
        return std::nullopt;
    }
    const fs::file_status status = fs::status(path, error);
    if (fs::is_symlink(link) && !fs::exists(status)) {
        return std::string(leadsNowhere);
    }
    return notAFile(status);
}

// Each part is found from the folder before it, opened from the drive's own open folder: a
// drive renamed or swapped since it was opened is looked at as the drive the program holds.
std::optional<std::string> refusedEntry(const console::DosDrive &drive, std::string_view dosName) {
    const auto parsed = console::parseDosName(dosName);
    const auto *parts = std::get_if<console::DosPath>(&parsed);
    console::FileSystem &fileSystem = drive.fileSystem();
    const auto rootPath = fileSystem.folderPath(drive.root());
    const auto reopened = fileSystem.openFolder(drive.root(), ".");
    if (parts == nullptr || !rootPath.ok() || !reopened.ok()) {
        return std::nullopt;
    }
    const fs::path root = rootPath.value();
    console::OpenFolder folder(fileSystem, reopened.value());
    for (auto part = parts->begin(); part != parts->end(); ++part) {
        const auto found = console::lookUpPart(fileSystem, folder.handle(), *part);
        const auto *name = std::get_if<std::optional<std::string>>(&found);
        const auto folderPath = fileSystem.folderPath(folder.handle());
        if (name == nullptr || !*name || !folderPath.ok()) {
            return std::nullopt;
        }
        // Picks the wording: for A\B with A a link out of the drive the name "leads outside drive
        // C: through a link"; with B the link it "is a link that leads outside drive C:".
        const bool last = part + 1 == parts->end();
        const fs::path entry = console::joinedHostPath(folderPath.value(), **name);
        std::error_code error;
        const fs::path target = fs::canonical(entry, error);
        if (error) {
            return last ? std::optional<std::string>(leadsNowhere) : std::nullopt;
        }
        // Tested before the check for links below, so that a link out of the drive gets the more
        // exact words.
        if (!isInside(root, target)) {
            return last ? "is a link that leads outside drive C:"
                        : "leads outside drive C: through a link";
        }
        // The drive follows no link, not even one that stays inside it.
        if (fileSystem.entryKind(folder.handle(), **name) == console::EntryKind::symbolicLink) {
            return last ? "is a link, and links on drive C: are not followed"
                        : "leads through a link, and links on drive C: are not followed";
        }
        if (last) {
            return notAFile(fs::status(target, error));
        }
        // The next folder is opened relative to the current one, which must stay in place until
        // this call has returned.
        auto next = fileSystem.openFolder(folder.handle(), **name);
        if (!next.ok()) {
            return std::nullopt;
        }
        folder = console::OpenFolder(fileSystem, next.value());
    }
    // Reached only by a name without parts, since the last part returns from within the loop.
    return std::nullopt;
}

} // namespace dosprompt
