#include "FakeFileSystem.hpp"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

std::string parentOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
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
    files_[path] = std::move(bytes);
}

void FakeFileSystem::addDevice(const std::string &path) {
    if (!directories_.contains(parentOf(path))) {
        throw std::logic_error("no parent directory for " + path);
    }
    devices_.insert(path);
}

console::EntryKind FakeFileSystem::entryKind(const std::string &path) {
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

Bytes *FakeFileSystem::fileOf(Handle handle) {
    const auto open = handles_.find(handle);
    if (open == handles_.end()) {
        return nullptr;
    }
    return &files_.at(open->second);
}

FakeFileSystem::Handle FakeFileSystem::newHandle(const std::string &path) {
    handles_[nextHandle_] = path;
    return nextHandle_++;
}

console::HostError FakeFileSystem::listDirectory(const std::string &directory,
                                                 std::vector<std::string> &names) {
    if (!directories_.contains(directory)) {
        return files_.contains(directory) ? ENOTDIR : ENOENT;
    }
    names.clear();
    for (const auto &path : directories_) {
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
    return 0;
}

console::HostError FakeFileSystem::canonicalPath(const std::string &path, std::string &canonical) {
    if (entryKind(path) == console::EntryKind::missing) {
        return ENOENT;
    }
    canonical = path;
    return 0;
}

console::HostError FakeFileSystem::createFile(const std::string &path, Handle &handle) {
    if (const auto fault = call(Operation::create)) {
        return fault->error;
    }
    if (directories_.contains(path)) {
        return EISDIR;
    }
    if (devices_.contains(path)) {
        return console::notARegularFile;
    }
    if (!directories_.contains(parentOf(path))) {
        return ENOENT;
    }
    files_[path].clear();
    handle = newHandle(path);
    return 0;
}

console::HostError FakeFileSystem::openFile(const std::string &path, Handle &handle) {
    if (const auto fault = call(Operation::open)) {
        return fault->error;
    }
    if (directories_.contains(path)) {
        return EISDIR;
    }
    if (devices_.contains(path)) {
        return console::notARegularFile;
    }
    if (!files_.contains(path)) {
        return ENOENT;
    }
    handle = newHandle(path);
    return 0;
}

console::HostError FakeFileSystem::fileLength(Handle handle, std::uint64_t &length) {
    if (const auto fault = call(Operation::length)) {
        return fault->error;
    }
    const Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return EBADF;
    }
    length = file->size();
    return 0;
}

console::HostError FakeFileSystem::readAt(Handle handle, std::uint64_t offset,
                                          std::span<std::uint8_t> bytes, std::size_t &count) {
    if (const auto fault = call(Operation::read)) {
        return fault->error;
    }
    const Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return EBADF;
    }
    count = offset >= file->size() ? 0 : std::min(bytes.size(), file->size() - offset);
    std::copy_n(file->begin() + static_cast<std::ptrdiff_t>(offset), count, bytes.begin());
    return 0;
}

console::HostError FakeFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                           std::span<const std::uint8_t> bytes) {
    const std::optional<Fault> fault = call(Operation::write);
    Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return EBADF;
    }
    const std::size_t count = fault ? std::min(fault->partialBytes, bytes.size()) : bytes.size();
    if (count > 0) {
        file->resize(std::max<std::size_t>(file->size(), offset + count));
        std::copy_n(bytes.begin(), count, file->begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return fault ? fault->error : 0;
}

console::HostError FakeFileSystem::truncate(Handle handle, std::uint64_t length) {
    if (const auto fault = call(Operation::truncate)) {
        return fault->error;
    }
    Bytes *file = fileOf(handle);
    if (file == nullptr) {
        return EBADF;
    }
    file->resize(length);
    return 0;
}

console::HostError FakeFileSystem::removeFile(const std::string &path) {
    if (const auto fault = call(Operation::remove)) {
        return fault->error;
    }
    return files_.erase(path) == 1 ? 0 : ENOENT;
}

console::HostError FakeFileSystem::sync(Handle handle) {
    if (const auto fault = call(Operation::sync)) {
        return fault->error;
    }
    return fileOf(handle) == nullptr ? EBADF : 0;
}

console::HostError FakeFileSystem::close(Handle handle) {
    const std::optional<Fault> fault = call(Operation::close);
    if (handles_.erase(handle) == 0) {
        return EBADF;
    }
    return fault ? fault->error : 0;
}

} // namespace testing_support
