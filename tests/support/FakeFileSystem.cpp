/*
 * Keeps a whole file system in memory, with failures and crashes that a test can plan. Names lead
 * to file ids and ids to contents, while open handles lead to the same ids, so a file can outlive
 * its name or exist without one. An operation that can be made to fail asks call() first, which
 * logs it and may return a planned fault; operations that change files run the test's hook through
 * called() once the change is made. Each file holds its current bytes, its last synced bytes and
 * the changes between them, from which contentsAfterACrash() works.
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

// Expects an absolute path: "/a/b" gives "/a", while "/a" and "/" both give "/".
std::string parentOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

std::string joined(const std::string &directory, const std::string &name) {
    // The root already ends in a slash; without this case its entries would become "//name" and
    // match no stored path.
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// Grows the file when the write reaches past its end and fills a gap with zeros: 2 bytes written
// at offset 5 of a 3-byte file give 7 bytes, with zeros at 3 and 4. An empty write returns early,
// so it does not lengthen the file.
void writeInto(Bytes &file, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    file.resize(std::max<std::size_t>(file.size(), offset + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

// So many unsynced changes that every part of them could be lost are tried in full.
constexpr std::size_t mostUnsyncedChanges = 16;

} // namespace

void FakeFileSystem::addDirectory(const std::string &path) {
    // Parents are not created on the way: a test has to add the outer directories first.
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    directories_.insert(path);
}

void FakeFileSystem::addFile(const std::string &path, Bytes bytes) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    // Gives the path a new file id even if it had one; handles open on the earlier file go on
    // reading that one.
    names_[path] = newFile(std::move(bytes));
}

void FakeFileSystem::addDevice(const std::string &path) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    devices_.insert(path);
}

const Bytes &FakeFileSystem::bytes(const std::string &path) const {
    return files_.at(names_.at(path)).bytes;
}

// Gives what the file could hold if any part of its unsynced changes were lost. A path without a
// file gives an empty list, whereas a fully synced file gives one entry, its synced bytes.
// Different losses can lead to equal entries, which are not merged.
std::vector<Bytes> FakeFileSystem::contentsAfterACrash(const std::string &path) const {
    const auto named = names_.find(path);
    if (named == names_.end()) {
        return {};
    }
    const File &file = files_.at(named->second);
    // The number of results doubles with each change: the 16 allowed already give 65536.
    if (file.unsynced.size() > mostUnsyncedChanges) {
        throw std::logic_error("too many unsynced changes to try every loss of them");
    }
    std::vector<Bytes> contents;
    // Each bit of the number says whether the change at that position survived. With two changes,
    // 0 keeps neither, 1 the first, 2 the second and 3 both.
    for (std::uint32_t kept = 0; kept < (1u << file.unsynced.size()); ++kept) {
        Bytes bytes = file.synced;
        for (std::size_t change = 0; change < file.unsynced.size(); ++change) {
            if ((kept & (1u << change)) == 0) {
                continue;
            }
            const Unsynced &unsynced = file.unsynced[change];
            // A set length marks a truncation, otherwise the change is a write. The kept ones are
            // replayed in their original order, since a truncation can cut off what an earlier
            // write stored.
            if (unsynced.length) {
                bytes.resize(*unsynced.length);
            } else {
                writeInto(bytes, unsynced.offset, unsynced.bytes);
            }
        }
        contents.push_back(std::move(bytes));
    }
    return contents;
}

console::EntryKind FakeFileSystem::kindOf(const std::string &path) const {
    if (directories_.contains(path)) {
        return console::EntryKind::directory;
    }
    if (names_.contains(path)) {
        return console::EntryKind::regularFile;
    }
    return devices_.contains(path) ? console::EntryKind::other : console::EntryKind::missing;
}

std::vector<std::string> FakeFileSystem::filePaths() const {
    std::vector<std::string> paths;
    for (const auto &[path, file] : names_) {
        paths.push_back(path);
    }
    return paths;
}

int FakeFileSystem::calls(Operation operation) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), operation));
}

// Decides whether this call fails as planned. With first = 1 and times = 1, the first call (number
// 0) passes, the second fails and the third passes again; a negative times makes every call from
// the first planned one fail.
std::optional<FakeFileSystem::Fault> FakeFileSystem::call(Operation operation) {
    // Counted before the call is logged, so numbers start at 0. Failed calls are logged too and
    // count for later ones.
    const int number = calls(operation);
    log_.push_back(operation);
    const auto planned = faults_.find(operation);
    if (planned == faults_.end()) {
        return std::nullopt;
    }
    const Fault &fault = planned->second;
    if (number < fault.first || (fault.times >= 0 && number >= fault.first + fault.times)) {
        return std::nullopt;
    }
    return fault;
}

// Runs the test's hook, if there is one. Callers invoke it after their change, so the hook sees
// the new state; returns on an earlier error skip it.
void FakeFileSystem::called() {
    if (afterCall_) {
        afterCall_();
    }
}

FakeFileSystem::File *FakeFileSystem::fileOf(Handle handle) {
    const auto open = handles_.find(handle);
    if (open == handles_.end()) {
        return nullptr;
    }
    return &files_.at(open->second);
}

// Gives nothing for an unknown folder handle, which most callers turn into EBADF. The name "."
// stands for the folder itself.
std::optional<std::string> FakeFileSystem::entryPath(Handle folder, const std::string &name) const {
    const auto open = folders_.find(folder);
    if (open == folders_.end()) {
        return std::nullopt;
    }
    if (name == ".") {
        return open->second;
    }
    return joined(open->second, name);
}

// Files and folders draw their handles from the same counter, so one number never stands for both.
// sync() and close() rely on this to tell them apart.
FakeFileSystem::Handle FakeFileSystem::newHandle(FileId file) {
    handles_[nextHandle_] = file;
    return nextHandle_++;
}

FakeFileSystem::FileId FakeFileSystem::newFile(Bytes bytes) {
    File file;
    // The initial bytes count as already synced, so a crash cannot lose them. They are copied here
    // before the next line moves them away.
    file.synced = bytes;
    file.bytes = std::move(bytes);
    files_[nextFile_] = std::move(file);
    return nextFile_++;
}

// Removes the contents once neither a name nor an open handle leads to them, as Unix does with an
// unlinked file. Callers must first remove the name or handle they are giving up, or it would
// still count as a use.
void FakeFileSystem::dropIfUnused(FileId file) {
    const auto stands = [file](const auto &entry) { return entry.second == file; };
    if (std::none_of(names_.begin(), names_.end(), stands) &&
        std::none_of(handles_.begin(), handles_.end(), stands)) {
        files_.erase(file);
    }
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openDrive(const std::string &root) {
    auto opened = openDirectory(root);
    if (opened.ok()) {
        // Drive handles are ordinary folder handles that are also remembered here until close()
        // removes them.
        drives_.insert(opened.value());
    }
    return opened;
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openDirectory(const std::string &path) {
    if (!directories_.contains(path)) {
        // A path that exists but is a file or a device gives ENOTDIR, one that does not exist
        // ENOENT.
        return HostFailure{kindOf(path) == console::EntryKind::missing ? ENOENT : ENOTDIR};
    }
    folders_[nextHandle_] = path;
    return nextHandle_++;
}

HostResult<std::string> FakeFileSystem::canonicalPath(const std::string &path) {
    if (kindOf(path) == console::EntryKind::missing) {
        return HostFailure{ENOENT};
    }
    // There are no links to resolve here, so an existing path is returned as it was given.
    return path;
}

HostResult<std::string> FakeFileSystem::folderPath(Handle folder) {
    const auto open = folders_.find(folder);
    if (open == folders_.end()) {
        return HostFailure{EBADF};
    }
    return open->second;
}

HostResult<FakeFileSystem::Handle> FakeFileSystem::openFolder(Handle folder,
                                                              const std::string &name) {
    const auto path = entryPath(folder, name);
    if (!path) {
        return HostFailure{EBADF};
    }
    return openDirectory(*path);
}

HostResult<std::vector<std::string>> FakeFileSystem::listFolder(Handle folder) {
    const auto open = folders_.find(folder);
    if (open == folders_.end()) {
        return HostFailure{EBADF};
    }
    const std::string &directory = open->second;
    std::vector<std::string> names;
    for (const auto &path : directories_) {
        // The root is its own parent by parentOf() and would otherwise be listed inside itself
        // under an empty name.
        if (path != "/" && parentOf(path) == directory) {
            names.push_back(nameOf(path));
        }
    }
    for (const auto &[path, file] : names_) {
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
    // Asked before anything changes, so a planned failure leaves no file behind.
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
    const FileId file = newFile({});
    names_[*path] = file;
    const Handle handle = newHandle(file);
    called();
    return handle;
}

HostResult<console::NewFile> FakeFileSystem::createNewFile(Handle folder) {
    if (const auto fault = call(Operation::create)) {
        return HostFailure{fault->error};
    }
    if (!folders_.contains(folder)) {
        return HostFailure{EBADF};
    }
    // The file has no name yet and lives through its handle alone: if that is closed before
    // linkNewFile() or replaceWithNewFile() names it, its contents are dropped.
    const Handle handle = newHandle(newFile({}));
    called();
    return console::NewFile{handle, {}};
}

HostStatus FakeFileSystem::linkNewFile(Handle folder, console::NewFile &file,
                                       const std::string &name) {
    if (const auto fault = call(Operation::link)) {
        return HostFailure{fault->error};
    }
    const auto path = entryPath(folder, name);
    const auto open = handles_.find(file.handle);
    if (!path || open == handles_.end()) {
        return HostFailure{EBADF};
    }
    // Any entry of that name, be it a file, directory or device, stops the link;
    // replaceWithNewFile() is the call that takes over a name in use.
    if (kindOf(*path) != console::EntryKind::missing) {
        return HostFailure{EEXIST};
    }
    names_[*path] = open->second;
    called();
    return {};
}

HostStatus FakeFileSystem::replaceWithNewFile(Handle folder, console::NewFile &file,
                                              const std::string &name) {
    if (const auto fault = call(Operation::rename)) {
        return HostFailure{fault->error};
    }
    const auto path = entryPath(folder, name);
    const auto open = handles_.find(file.handle);
    if (!path || open == handles_.end()) {
        return HostFailure{EBADF};
    }
    if (kindOf(*path) == console::EntryKind::directory) {
        return HostFailure{EISDIR};
    }
    const auto old = names_.find(*path);
    // The old id has to be noted before the name is pointed at the new file, as it could not be
    // found afterwards.
    const std::optional<FileId> replaced =
        old != names_.end() ? std::optional<FileId>(old->second) : std::nullopt;
    names_[*path] = open->second;
    devices_.erase(*path);
    if (replaced) {
        // Only now that the name has moved can the old file turn out unused. If a handle is still
        // open on it, the contents stay for that handle.
        dropIfUnused(*replaced);
    }
    called();
    return {};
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
        return newHandle(names_.at(*path));
    case console::EntryKind::missing:
        return HostFailure{ENOENT};
    // What remains are devices, which exist but cannot be opened as files.
    default:
        return HostFailure{console::notARegularFile};
    }
}

HostStatus FakeFileSystem::copyPermissions(Handle from, Handle to) {
    if (const auto fault = call(Operation::permissions)) {
        return HostFailure{fault->error};
    }
    return handles_.contains(from) && handles_.contains(to) ? HostStatus{}
                                                            : HostStatus{HostFailure{EBADF}};
}

console::LockDeadline FakeFileSystem::lockDeadlineFromNow() {
    // Taken from the real steady clock, not a fake one; lockFile() here ignores the deadline.
    return std::chrono::steady_clock::now() + std::chrono::seconds(5);
}

// Never waits and never calls the function it is given. No lock is recorded, so a busy lock has to
// be played by a planned fault.
HostStatus FakeFileSystem::lockFile(Handle handle, console::LockDeadline,
                                    const std::function<void()> &) {
    if (const auto fault = call(Operation::lock)) {
        return HostFailure{fault->error};
    }
    return handles_.contains(handle) ? HostStatus{} : HostStatus{HostFailure{EBADF}};
}

bool FakeFileSystem::stillNamed(Handle folder, const std::string &name, Handle handle) {
    const auto path = entryPath(folder, name);
    const auto open = handles_.find(handle);
    if (!path || open == handles_.end()) {
        return false;
    }
    const auto named = names_.find(*path);
    // Compares file ids, so it turns false once another file has taken over the name, even if the
    // contents are equal.
    return named != names_.end() && named->second == open->second;
}

HostResult<std::uint64_t> FakeFileSystem::fileLength(Handle handle) {
    if (const auto fault = call(Operation::length)) {
        return HostFailure{fault->error};
    }
    const File *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    return static_cast<std::uint64_t>(file->bytes.size());
}

HostResult<std::size_t> FakeFileSystem::readAt(Handle handle, std::uint64_t offset,
                                               std::span<std::uint8_t> bytes) {
    if (const auto fault = call(Operation::read)) {
        return HostFailure{fault->error};
    }
    const File *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    const Bytes &content = file->bytes;
    // A read near the end is cut short: 4 bytes asked at offset 8 of a 10-byte file give 2. The
    // offset is checked first because the unsigned subtraction would wrap for one past the end.
    const std::size_t count =
        offset >= content.size() ? 0 : std::min<std::size_t>(bytes.size(), content.size() - offset);
    std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(offset), count, bytes.begin());
    return count;
}

HostStatus FakeFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                   std::span<const std::uint8_t> bytes) {
    // The fault is kept rather than returned at once, because a failing write may still store its
    // first bytes; an unknown handle gives EBADF even so.
    const std::optional<Fault> fault = call(Operation::write);
    File *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    // With partialBytes = 100, a failing write of 128 bytes stores the first 100, records them as
    // an unsynced change and then reports the error.
    const std::size_t count = fault ? std::min(fault->partialBytes, bytes.size()) : bytes.size();
    if (count > 0) {
        const auto written = bytes.first(count);
        writeInto(file->bytes, offset, written);
        file->unsynced.push_back({offset, Bytes(written.begin(), written.end()), std::nullopt});
    }
    called();
    if (fault) {
        return HostFailure{fault->error};
    }
    return {};
}

HostStatus FakeFileSystem::truncate(Handle handle, std::uint64_t length) {
    if (const auto fault = call(Operation::truncate)) {
        return HostFailure{fault->error};
    }
    File *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    file->bytes.resize(length);
    // The length marks this entry as a truncation for contentsAfterACrash(); its offset and bytes
    // are not used.
    file->unsynced.push_back({0, {}, length});
    called();
    return {};
}

// A folder's names change at once here: syncing one does nothing.
HostStatus FakeFileSystem::sync(Handle handle) {
    // Folders are answered before call(), so syncing one is not logged and uses up no planned
    // fault.
    if (folders_.contains(handle)) {
        return {};
    }
    if (const auto fault = call(Operation::sync)) {
        return HostFailure{fault->error};
    }
    File *file = fileOf(handle);
    if (file == nullptr) {
        return HostFailure{EBADF};
    }
    // The current bytes become the base for a crash. The list must be cleared with them, or
    // changes already contained in that base would be replayed on it.
    file->synced = file->bytes;
    file->unsynced.clear();
    called();
    return {};
}

HostStatus FakeFileSystem::close(Handle handle) {
    if (folders_.erase(handle) == 1) {
        drives_.erase(handle);
        return {};
    }
    // As with writeAt(), the fault is reported only at the end: a failed close has still released
    // the handle, and closing it again gives EBADF.
    const std::optional<Fault> fault = call(Operation::close);
    const auto open = handles_.find(handle);
    if (open == handles_.end()) {
        return HostFailure{EBADF};
    }
    // The id is copied out because erasing the entry ends the iterator, and the erasure has to
    // come before dropIfUnused() looks for remaining handles.
    const FileId file = open->second;
    handles_.erase(open);
    dropIfUnused(file);
    called();
    if (fault) {
        return HostFailure{fault->error};
    }
    return {};
}

} // namespace testing_support
