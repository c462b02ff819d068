/*
 * Words the reason why a path gives no file to read, as the tail of a sentence the caller begins.
 * A host path is judged in one step with its links followed. A DOS name is walked part by part
 * from the canonical root of the drive, each part matched against the names the directory really
 * holds. An empty result means there is no reason to give, whether the entry is a regular file or
 * is absent.
 */
#include "dosprompt/HostEntry.hpp"

#include "console/files/DosNames.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>
#include <vector>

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
        return std::nullopt;
    }
    return "is " + std::string(kind) + ", not a file";
}

// The entry of the directory a DOS name's part stands for, as the drive finds it.
std::optional<fs::path> entryFor(const fs::path &directory, const std::string &part) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a directory that cannot be opened gives an empty list of names
    // instead of an exception.
    for (const auto &entry : fs::directory_iterator(directory, error)) {
        names.push_back(entry.path().filename().string());
    }
    const std::optional<std::string> match = console::entryMatching(std::move(names), part);
    if (!match) {
        return std::nullopt;
    }
    return directory / *match;
}

// Compares whole components, so both paths must be canonical. With the root /srv/c, the path
// /srv/cd/x differs at the third component and is outside; the root itself counts as inside.
bool isInside(const fs::path &root, const fs::path &path) {
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

} // namespace

std::optional<std::string> refusedHostEntry(const std::string &path) {
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    if (error) {
        return std::nullopt;
    }
    const fs::file_status status = fs::status(path, error);
    // The entry was found without following it, so a link whose target does not exist is told
    // apart here from an entry that is missing.
    if (fs::is_symlink(link) && !fs::exists(status)) {
        return std::string(leadsNowhere);
    }
    return notAFile(status);
}

std::optional<std::string> refusedEntry(const std::string &driveRoot, std::string_view dosName) {
    const auto parsed = console::parseDosName(dosName);
    const auto *parts = std::get_if<console::DosPath>(&parsed);
    std::error_code error;
    const fs::path root = fs::canonical(driveRoot, error);
    if (parts == nullptr || error) {
        return std::nullopt;
    }
    fs::path directory = root;
    for (auto part = parts->begin(); part != parts->end(); ++part) {
        const auto entry = entryFor(directory, *part);
        if (!entry) {
            return std::nullopt;
        }
        const bool last = part + 1 == parts->end();
        const fs::path target = fs::canonical(*entry, error);
        if (error) {
            return last ? std::optional<std::string>(leadsNowhere) : std::nullopt;
        }
        // Tested before the plain link check, which would otherwise catch these links too and hide
        // that they leave the drive.
        if (!isInside(root, target)) {
            return last ? "is a link that leads outside drive C:"
                        : "leads outside drive C: through a link";
        }
        // The drive follows no link, not even one that stays inside it.
        if (fs::is_symlink(fs::symlink_status(*entry, error))) {
            return last ? "is a link, and links on drive C: are not followed"
                        : "leads through a link, and links on drive C: are not followed";
        }
        if (last) {
            return notAFile(fs::status(target, error));
        }
        if (!fs::is_directory(target, error)) {
            return std::nullopt;
        }
        // The target passed the checks above, so the next part is again looked up in a canonical
        // directory inside the root.
        directory = target;
    }
    return std::nullopt;
}

} // namespace dosprompt
