/*
 * Replaces a file as a whole: the bytes go into a new file in the same folder, which takes the
 * name only once it is complete. begin() locks an existing file and creates the new one, the
 * caller writes through the handle, and install() syncs it and links or renames it into place.
 * Until then abandon() can discard the new file and leave the old one as it was. The handles and
 * the installed flag record how far this has got, so that cleaning up fits each stage.
 */
#include "console/files/FileReplacement.hpp"

#include "console/files/FileLock.hpp"
#include "console/files/HostFaults.hpp"

#include <cerrno>
#include <utility>

namespace console {

ErrorCode replacementFaultCode(const ReplacementFault &fault) {
    switch (fault.step) {
    case ReplacementFault::Step::create:
        return createFaultCode(fault.error);
    case ReplacementFault::Step::lock:
        return lockFaultCode(fault.error);
    case ReplacementFault::Step::attributes:
        return ErrorCode::diskWriteProtect;
    case ReplacementFault::Step::write:
    case ReplacementFault::Step::name:
        break;
    }
    return diskFaultCode(fault.error);
}

// The source is left without a new file or an old handle, so that abandoning it cannot discard or
// close what now belongs to this object.
FileReplacement::FileReplacement(FileReplacement &&other) noexcept
    : fileSystem_(other.fileSystem_), breakCheck_(other.breakCheck_),
      where_(std::move(other.where_)), newFile_(std::exchange(other.newFile_, NewFile{})),
      old_(std::exchange(other.old_, std::nullopt)), installed_(other.installed_) {}

std::optional<ReplacementFault> FileReplacement::begin() {
    if (where_.exists) {
        const auto old = fileSystem_->openFile(where_.folder.handle(), where_.name);
        if (!old.ok()) {
            return ReplacementFault{ReplacementFault::Step::create, old.error()};
        }
        // The old file is locked before the new one is created, so a lock that fails leaves no new
        // file to discard.
        if (auto fault = lockOld(old.value())) {
            return fault;
        }
    }
    auto created = fileSystem_->createNewFile(where_.folder.handle());
    if (!created.ok()) {
        closeOld();
        return ReplacementFault{ReplacementFault::Step::create, created.error()};
    }
    newFile_ = std::move(created.value());
    return std::nullopt;
}

std::optional<ReplacementFault> FileReplacement::lockOld(FileSystem::Handle old) {
    // Stored before the wait, because a program exit during it calls abandon(), which closes the
    // old file through this member.
    old_ = old;
    const HostStatus locked = lockAsDesigners(
        *fileSystem_, *breakCheck_, old, fileSystem_->lockDeadlineFromNow(), [this] { abandon(); });
    if (!locked.ok()) {
        closeOld();
        return ReplacementFault{ReplacementFault::Step::lock, locked.error()};
    }
    return std::nullopt;
}

std::optional<ReplacementFault> FileReplacement::install(bool replaceTaken) {
    const FileSystem::Handle folder = where_.folder.handle();
    // The bytes must reach the disk before the name leads to them; otherwise a crash could leave
    // the name on an incomplete file.
    if (const HostStatus synced = fileSystem_->sync(newFile_.handle); !synced.ok()) {
        return ReplacementFault{ReplacementFault::Step::write, synced.error()};
    }
    if (!old_) {
        // Linking fails with EEXIST when the name is taken, so a file made since begin() is not
        // overwritten unnoticed. With replaceTaken it is opened, locked and replaced below;
        // without it the caller gets a name fault.
        const HostStatus linked = fileSystem_->linkNewFile(folder, newFile_, where_.name);
        if (linked.ok()) {
            installed_ = true;
            (void)fileSystem_->sync(folder);
            return std::nullopt;
        }
        if (linked.error() != EEXIST || !replaceTaken) {
            return ReplacementFault{ReplacementFault::Step::name, linked.error()};
        }
        // Another designer made the file meanwhile: it is replaced as any existing file is.
        const auto taken = fileSystem_->openFile(folder, where_.name);
        if (!taken.ok()) {
            return ReplacementFault{ReplacementFault::Step::create, taken.error()};
        }
        if (auto fault = lockOld(taken.value())) {
            return fault;
        }
    }
    // old_ is set on both ways here, from begin() or from the lock just taken. Permissions are
    // copied before the rename, so the name never shows the new file without them.
    if (const HostStatus copied = fileSystem_->copyPermissions(*old_, newFile_.handle);
        !copied.ok()) {
        return ReplacementFault{ReplacementFault::Step::attributes, copied.error()};
    }
    if (const HostStatus renamed = fileSystem_->replaceWithNewFile(folder, newFile_, where_.name);
        !renamed.ok()) {
        return ReplacementFault{ReplacementFault::Step::name, renamed.error()};
    }
    installed_ = true;
    (void)fileSystem_->sync(folder);
    // Closed only after the rename, so the old file stays locked until the name leads to the new
    // one.
    closeOld();
    return std::nullopt;
}

// May be called again, since what it gives back is also forgotten. After an install it leaves the
// new file and its handle alone.
void FileReplacement::abandon() {
    if (newFile_.handle >= 0 && !installed_) {
        fileSystem_->discardNewFile(where_.folder.handle(), newFile_);
        (void)fileSystem_->close(newFile_.handle);
        newFile_ = NewFile{};
    }
    closeOld();
}

void FileReplacement::closeOld() {
    if (old_) {
        (void)fileSystem_->close(*std::exchange(old_, std::nullopt));
    }
}

std::optional<ReplacementFault> replaceWholeFile(FileSystem &fileSystem, BreakCheck &breakCheck,
                                                 HostFile where,
                                                 std::span<const std::uint8_t> bytes) {
    FileReplacement replacement(fileSystem, breakCheck, std::move(where));
    if (auto fault = replacement.begin()) {
        return fault;
    }
    if (const HostStatus written = fileSystem.writeAt(replacement.handle(), 0, bytes);
        !written.ok()) {
        return ReplacementFault{ReplacementFault::Step::write, written.error()};
    }
    auto fault = replacement.install();
    // install() leaves the handle open, so it is closed here; the bytes are already synced, and
    // the result of closing is ignored.
    if (!fault) {
        (void)fileSystem.close(replacement.handle());
    }
    return fault;
}

} // namespace console
