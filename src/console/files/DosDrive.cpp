#include "console/files/DosDrive.hpp"

#include "console/files/DosNames.hpp"

#include <utility>

namespace console {

std::string joinedHostPath(const std::string &directory, const std::string &name) {
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

std::variant<std::optional<std::string>, ErrorCode>
lookUpPart(FileSystem &fileSystem, FileSystem::Handle folder, const std::string &part) {
    auto listed = fileSystem.listFolder(folder);
    if (!listed.ok()) {
        return ErrorCode::tooManyFiles;
    }
    return entryMatching(std::move(listed.value()), part);
}

// The path is read from the open folder itself, so that it names the directory that was
// opened, not whatever the given path leads to a moment later.
HostResult<DosDrive> DosDrive::open(FileSystem &fileSystem, const std::string &hostPath) {
    const auto opened = fileSystem.openDrive(hostPath);
    if (!opened.ok()) {
        return HostFailure{opened.error()};
    }
    OpenFolder root(fileSystem, opened.value());
    auto path = fileSystem.folderPath(root.handle());
    if (!path.ok()) {
        return HostFailure{path.error()};
    }
    return DosDrive(fileSystem, std::move(root), std::move(path.value()));
}

// Each folder on the way is opened from the one before, never through a link: a folder swapped
// for a link while the name is looked up, or afterwards, cannot lead the file outside the drive.
std::variant<HostFile, ErrorCode> DosDrive::hostFile(std::string_view dosName) const {
    const auto parsed = parseDosName(dosName);
    if (const auto *error = std::get_if<ErrorCode>(&parsed)) {
        return *error;
    }
    const DosPath &parts = std::get<DosPath>(parsed);

    // The answer holds a folder of its own: the drive's root stays open for the next name.
    const auto reopened = fileSystem_->openFolder(root_.handle(), ".");
    if (!reopened.ok()) {
        return ErrorCode::tooManyFiles;
    }
    OpenFolder folder(*fileSystem_, reopened.value());
    std::string path = hostPath_;
    for (auto part = parts.begin(); part + 1 != parts.end(); ++part) {
        const auto found = lookUpPart(*fileSystem_, folder.handle(), *part);
        if (const auto *error = std::get_if<ErrorCode>(&found)) {
            return *error;
        }
        const auto &name = std::get<std::optional<std::string>>(found);
        if (!name) {
            return ErrorCode::tooManyFiles;
        }
        auto next = fileSystem_->openFolder(folder.handle(), *name);
        if (!next.ok()) {
            return ErrorCode::tooManyFiles;
        }
        folder = OpenFolder(*fileSystem_, next.value());
        path = joinedHostPath(path, *name);
    }
    const auto found = lookUpPart(*fileSystem_, folder.handle(), parts.back());
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        return *error;
    }
    const auto &name = std::get<std::optional<std::string>>(found);
    if (!name) {
        return HostFile{joinedHostPath(path, parts.back()), false, std::move(folder), parts.back()};
    }
    // Only a regular file is ever written to: a directory, a link, a device, a FIFO or a socket
    // is no file DOS can open.
    if (fileSystem_->entryKind(folder.handle(), *name) != EntryKind::regularFile) {
        return ErrorCode::tooManyFiles;
    }
    return HostFile{joinedHostPath(path, *name), true, std::move(folder), *name};
}

} // namespace console
