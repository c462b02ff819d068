/*
 * Keeps directories, files and devices in memory, keyed by absolute path, and answers the host
 * calls of console::FileSystem from those tables. A handle is a number that stands for a path, in
 * the folder table or in the file table, and an operation turns it back into a path before it
 * reaches the contents. The operations that can be made to fail pass through call(), which logs
 * them and hands back a planned fault. That fault is returned before the handle is looked at,
 * except in writeAt and close. A parent directory must be added before its entries.
 */
#include "FakeFileSystem.hpp"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

using console::HostFailure;
using console::HostResult;
using console::HostStatus;

// A slash at position 0 means the parent is the root, which keeps its slash: "/A" gives "/", while
// "/A/B" gives "/A".
std::string parentOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

std::string joined(const std::string &directory, const std::string &name) {
    // The root already ends in a slash, so "/" and "X" give "/X" and not "//X", which would match
    // no key.
    return directory == "/" ? "/" + name : directory + "/" + name;
}

} // namespace

void FakeFileSystem::addDirectory(const std::string &path) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    directories_.insert(path);
}

void FakeFileSystem::addFile(const std::string &path, Bytes bytes) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    // Adding the same path again replaces the contents.
    files_[path] = std::move(bytes);
}

void FakeFileSystem::addDevice(const std::string &path) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    devices_.insert(path);
}

console::EntryKind FakeFileSystem::kindOf(const std::string &path) const {
    if (directories_.contains(path)) {
        return console::EntryKind::directory;
    }
    if (files_.contains(path)) {
        return console::EntryKind::regularFile;
    }
    return devices_.contains(path) ? console::EntryKind::other : console::EntryKind::missing;
}

std::vector<std::string> FakeFileSystem::filePaths() const {
    std::vector<std::string> paths;
    for (const auto &[path, bytes] : files_) {
        paths.push_back(path);
    }
    return paths;
}

int FakeFileSystem::calls(Operation operation) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), operation));
}

std::optional<FakeFileSystem::Fault> FakeFileSystem::call(Operation operation) {
    // Counted before this call is logged, so the first call of an operation has number 0.
    const int number = calls(operation);
    log_.push_back(operation);
    const auto planned = faults_.find(operation);
    if (planned == faults_.end()) {
        return std::nullopt;
    }
    const Fault &fault = planned->second;
    // With first = 1 and times = 2, calls 1 and 2 fail: call 0 is below first, and call 3 reaches
    // 1 + 2 and passes. A negative times skips the upper limit.
    if (number < fault.first || (fault.times >= 0 && number >= fault.first + fault.times)) {
        return std::nullopt;
    }
    return fault;
}

// Goes from handle to path to contents, so an open handle whose file has been removed gives null,
// which the callers report as EBADF. The pointer leads into the map and holds only until that
// entry is erased.
Bytes *FakeFileSystem::fileOf(Handle handle) {
    const auto open = handles_.find(handle);
    if (open == handles_.end() || !files_.contains(open->second)) {
        return nullptr;
    }
    return &files_.at(open->second);
}

std::optional<std::string> FakeFileSystem::entryPath(Handle folder, const std::string &name) const {
    const auto open = folders_.find(folder);
    if (open == folders_.end()) {
        return std::nullopt;
    }
    return joined(open->second, name);
}

FakeFileSystem::Handle FakeFileSystem::newHandle(const std::string &path) {
    handles_[nextHandle_] = path;
    // Files and folders draw from the same counter, so a number is never in both tables and close
    // can tell which kind it was given.
    return nextHandle_++;
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openDrive(const std::string &root) {
    if (!directories_.contains(root)) {
        // A path that exists as a file or device is told apart from one that does not exist at
        // all.
        return HostFailure{kindOf(root) == console::EntryKind::missing ? ENOENT : ENOTDIR};
    }
    folders_[nextHandle_] = root;
    return nextHandle_++;
}

HostResult<std::string> FakeFileSystem::canonicalPath(const std::string &path) {
    if (kindOf(path) == console::EntryKind::missing) {
        return HostFailure{ENOENT};
    }
    return path;
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openFolder(Handle folder,
                                                              const std::string &name) {
    const auto path = entryPath(folder, name);
    if (!path) {
        return HostFailure{EBADF};
    }
    return openDrive(*path);
}

HostResult<std::vector<std::string>> FakeFileSystem::listFolder(Handle folder) {
    const auto open = folders_.find(folder);
    if (open == folders_.end()) {
        return HostFailure{EBADF};
    }
    const std::string &directory = open->second;
    std::vector<std::string> names;
    for (const auto &path : directories_) {
        // The root counts as its own parent here, so without the first test it would list itself
        // under an empty name.
        if (path != "/" && parentOf(path) == directory) {
            names.push_back(nameOf(path));
        }
    }
    for (const auto &[path, bytes] : files_) {
        if (parentOf(path) == directory) {
            names.push_back(nameOf(path));
        }
    }
    for (const auto &path : devices_) {
        if (parentOf(path) == directory) {
            names.push_back(nameOf(path));
        }
    }
    return names;
}

console::EntryKind FakeFileSystem::entryKind(Handle folder, const std::string &name) {
    const auto path = entryPath(folder, name);
    return path ? kindOf(*path) : console::EntryKind::missing;
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::createFile(Handle folder,
                                                              const std::string &name) {
    if (const auto fault = call(Operation::create)) {
        return HostFailure{fault->error};
    }
    const auto path = entryPath(folder, name);
    if (!path) {
        return HostFailure{EBADF};
    }
    if (kindOf(*path) != console::EntryKind::missing) {
        return HostFailure{EEXIST};
    }
    // The index creates the entry, so an empty file exists from here on, before anything is
    // written.
    files_[*path].clear();
    return newHandle(*path);
}

HostResult<console::CreatedFile> FakeFileSystem::createTemporaryFile(Handle folder) {
    // The number goes up even when the creation then fails, so a retry gets a new name. Going
    // through createFile means that a fault planned for create also hits temporary files.
    const std::string name = ".temporary-" + std::to_string(++temporaryFiles_);
    auto created = createFile(folder, name);
    if (!created.ok()) {
        return HostFailure{created.error()};
    }
    return console::CreatedFile{created.value(), name};
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openFile(Handle folder,
                                                            const std::string &name) {
    if (const auto fault = call(Operation::open)) {
        return HostFailure{fault->error};
    }
    const auto path = entryPath(folder, name);
    if (!path) {
        return HostFailure{EBADF};
    }
    switch (kindOf(*path)) {
    case console::EntryKind::directory:
        return HostFailure{EISDIR};
    case console::EntryKind::regularFile:
        return newHandle(*path);
    case console::EntryKind::missing:
        return HostFailure{ENOENT};
    default:
        return HostFailure{console::notARegularFile};
    }
}

HostStatus FakeFileSystem::renameOver(Handle folder, const std::string &from,
                                      const std::string &to) {
    if (const auto fault = call(Operation::rename)) {
        return HostFailure{fault->error};
    }
    const auto source = entryPath(folder, from);
    const auto target = entryPath(folder, to);
    if (!source || !target) {
        return HostFailure{EBADF};
    }
    // Only files can be moved: a directory or a device as the source gives ENOENT too.
    if (!files_.contains(*source)) {
        return HostFailure{ENOENT};
    }
    if (kindOf(*target) == console::EntryKind::directory) {
        return HostFailure{EISDIR};
    }
    files_[*target] = std::move(files_.at(*source));
    files_.erase(*source);
    // A device under the target name is replaced. Left in its set, the name would be listed twice,
    // once as a file and once as a device.
    devices_.erase(*target);
    // Handles open on the file follow it to its new name.
    for (auto &[handle, path] : handles_) {
        if (path == *source) {
            path = *target;
        }
    }
    return {};
}

HostStatus FakeFileSystem::removeFile(Handle folder, const std::string &name) {
    if (const auto fault = call(Operation::remove)) {
        return HostFailure{fault->error};
    }
    const auto path = entryPath(folder, name);
    if (!path) {
        return HostFailure{EBADF};
    }
    // Handles open on the file stay in the table; they must still be closed, though reads and
    // writes through them now fail.
    if (files_.erase(*path) == 0) {
        return HostFailure{ENOENT};
    }
    return {};
}

HostStatus FakeFileSystem::lockFile(Handle handle, const std::function<void()> &) {
    if (const auto fault = call(Operation::lock)) {
        return HostFailure{fault->error};
    }
    // No lock is recorded and the waiting callback is not run, so locking the same file twice
    // succeeds.
    return handles_.contains(handle) ? HostStatus{} : HostStatus{HostFailure{EBADF}};
}

HostResult<std::uint64_t> FakeFileSystem::fileLength(Handle handle) {
    if (const auto fault = call(Operation::length)) {
        return HostFailure{fault->error};
    }
    const Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    return static_cast<std::uint64_t>(file->size());
}

HostResult<std::size_t> FakeFileSystem::readAt(Handle handle, std::uint64_t offset,
                                               std::span<std::uint8_t> bytes) {
    if (const auto fault = call(Operation::read)) {
        return HostFailure{fault->error};
    }
    const Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    const std::size_t count =
        offset >= file->size() ? 0 : std::min<std::size_t>(bytes.size(), file->size() - offset);
    std::copy_n(file->begin() + static_cast<std::ptrdiff_t>(offset), count, bytes.begin());
    return count;
}

HostStatus FakeFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                   std::span<const std::uint8_t> bytes) {
    // The fault is held back instead of returned at once, because a failing write may still leave
    // some bytes in the file.
    const std::optional<Fault> fault = call(Operation::write);
    Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    // With partialBytes = 3, a failing write of 8 bytes stores the first 3 and then reports the
    // error.
    const std::size_t count = fault ? std::min(fault->partialBytes, bytes.size()) : bytes.size();
    if (count > 0) {
        // The file can grow but not shrink: 4 bytes at offset 8 make a 10-byte file 12 long. A gap
        // before the offset is filled with zeros.
        file->resize(std::max<std::size_t>(file->size(), offset + count));
        std::copy_n(bytes.begin(), count, file->begin() + static_cast<std::ptrdiff_t>(offset));
    }
    if (fault) {
        return HostFailure{fault->error};
    }
    if (afterWrite_) {
        afterWrite_();
    }
    return {};
}

HostStatus FakeFileSystem::truncate(Handle handle, std::uint64_t length) {
    if (const auto fault = call(Operation::truncate)) {
        return HostFailure{fault->error};
    }
    Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    // A length beyond the current size extends the file with zeros.
    file->resize(length);
    return {};
}

HostStatus FakeFileSystem::sync(Handle handle) {
    if (const auto fault = call(Operation::sync)) {
        return HostFailure{fault->error};
    }
    return handles_.contains(handle) ? HostStatus{} : HostStatus{HostFailure{EBADF}};
}

HostStatus FakeFileSystem::close(Handle handle) {
    if (folders_.erase(handle) == 1) {
        return {};
    }
    const std::optional<Fault> fault = call(Operation::close);
    // The handle is released even when a fault is planned, so a close that reports an error no
    // longer counts in openHandles().
    if (handles_.erase(handle) == 0) {
        return HostFailure{EBADF};
    }
    if (fault) {
        return HostFailure{fault->error};
    }
    return {};
}

} // namespace testing_support
