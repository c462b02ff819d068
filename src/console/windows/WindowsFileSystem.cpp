#include "console/windows/WindowsFileSystem.hpp"

namespace console {

namespace {

// Files are not reached on Windows yet: every call says the device is not there.
constexpr HostFailure notYet{ENODEV};

} // namespace

HostResult<FileSystem::Handle> WindowsFileSystem::openDrive(const std::string &) {
    return notYet;
}
HostResult<std::string> WindowsFileSystem::canonicalPath(const std::string &) {
    return notYet;
}
HostResult<FileSystem::Handle> WindowsFileSystem::openFolder(Handle, const std::string &) {
    return notYet;
}
HostResult<std::vector<std::string>> WindowsFileSystem::listFolder(Handle) {
    return notYet;
}
EntryKind WindowsFileSystem::entryKind(Handle, const std::string &) {
    return EntryKind::missing;
}
HostResult<FileSystem::Handle> WindowsFileSystem::createFile(Handle, const std::string &) {
    return notYet;
}
HostResult<CreatedFile> WindowsFileSystem::createTemporaryFile(Handle) {
    return notYet;
}
HostResult<FileSystem::Handle> WindowsFileSystem::openFile(Handle, const std::string &) {
    return notYet;
}
HostResult<FileSystem::Handle> WindowsFileSystem::openForReading(Handle, const std::string &) {
    return notYet;
}
HostStatus WindowsFileSystem::renameOver(Handle, const std::string &, const std::string &) {
    return notYet;
}
HostStatus WindowsFileSystem::removeFile(Handle, const std::string &) {
    return notYet;
}
HostStatus WindowsFileSystem::copyPermissions(Handle, Handle) {
    return notYet;
}
HostStatus WindowsFileSystem::lockFile(Handle, const std::function<void()> &) {
    return notYet;
}
bool WindowsFileSystem::stillNamed(Handle, const std::string &, Handle) {
    return false;
}
HostResult<std::uint64_t> WindowsFileSystem::fileLength(Handle) {
    return notYet;
}
HostResult<std::size_t> WindowsFileSystem::readAt(Handle, std::uint64_t, std::span<std::uint8_t>) {
    return notYet;
}
HostStatus WindowsFileSystem::writeAt(Handle, std::uint64_t, std::span<const std::uint8_t>) {
    return notYet;
}
HostStatus WindowsFileSystem::truncate(Handle, std::uint64_t) {
    return notYet;
}
HostStatus WindowsFileSystem::sync(Handle) {
    return notYet;
}
HostStatus WindowsFileSystem::close(Handle) {
    return {};
}

} // namespace console
