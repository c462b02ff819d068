/*
 * Replaces the content of one host file under a lock, so that its name leads to either the old
 * bytes or the new. The path is resolved once; then each pass of a loop opens the folder, begins a
 * FileReplacement, checks that the locked file still bears the name, reads it, passes the bytes to
 * the caller's function, writes the result and installs it. Only a file that lost its name while
 * the lock was awaited causes another pass. Failures go to reportFault, and the code after each
 * such call relies on it not returning.
 */
#include "console/HostFileRewrite.hpp"

#include "console/files/FileLock.hpp"
#include "console/files/FileReplacement.hpp"
#include "console/files/FileStart.hpp"
#include "console/files/HostFaults.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

namespace console {

namespace {

// One location per operation that can fail, so that a report tells them apart.
constexpr std::uint16_t hostFileSegment = 0x1B06;
// Covers both resolving the path and opening its folder.
constexpr CodeLocation findLocation{hostFileSegment, 0x0114};
constexpr CodeLocation openLocation{hostFileSegment, 0x0139};
constexpr CodeLocation lockLocation{hostFileSegment, 0x0156};
constexpr CodeLocation readLocation{hostFileSegment, 0x017B};
// Reported with the error code the caller's rewrite chose, not one derived from a disk fault.
constexpr CodeLocation refusedLocation{hostFileSegment, 0x019E};
constexpr CodeLocation writeLocation{hostFileSegment, 0x01EC};
constexpr CodeLocation replaceLocation{hostFileSegment, 0x0215};

// The attributes and name steps leave the switch and share replaceLocation, as would a value
// outside the enumeration.
CodeLocation locationOf(const ReplacementFault &fault) {
    switch (fault.step) {
    case ReplacementFault::Step::create:
        return openLocation;
    case ReplacementFault::Step::lock:
        return lockLocation;
    case ReplacementFault::Step::write:
        return writeLocation;
    case ReplacementFault::Step::attributes:
    case ReplacementFault::Step::name:
        break;
    }
    return replaceLocation;
}

} // namespace

HostFileRewrite::HostFileRewrite(FaultSink &faults, BreakCheck &breakCheck, FileSystem &fileSystem,
                                 std::string hostPath)
    : faults_(faults), breakCheck_(breakCheck), fileSystem_(fileSystem),
      hostPath_(std::move(hostPath)) {}

void HostFileRewrite::rewrite(std::size_t readAtMost, const Rewrite &rewrite) {
    // Links are resolved before the path is split, so the folder and name used below are those of
    // the link's target and the link itself is not replaced.
    auto resolved = fileSystem_.canonicalPath(hostPath_);
    if (!resolved.ok()) {
        reportFault(faults_, createFaultCode(resolved.error()), findLocation);
    }
    const std::filesystem::path path(resolved.value());
    const std::string name = path.filename().string();

    // A file replaced under its name while this one waited for its lock is no longer the one
    // DOSBox-X reads: it is opened again, for as long as the wait lasts.
    const LockDeadline deadline = fileSystem_.lockDeadlineFromNow();
    // The deadline is taken once, outside the loop, so repeated passes share one waiting time
    // instead of each starting a new one.
    for (;;) {
        auto openedFolder = fileSystem_.openDrive(path.parent_path().string());
        if (!openedFolder.ok()) {
            reportFault(faults_, createFaultCode(openedFolder.error()), findLocation);
        }
        OpenFolder folder(fileSystem_, openedFolder.value());
        if (fileSystem_.entryKind(folder.handle(), name) != EntryKind::regularFile) {
            reportFault(faults_, createFaultCode(notARegularFile), openLocation);
        }
        // Copied before the folder is moved into the replacement, because the name check below
        // still needs the handle.
        const FileSystem::Handle folderHandle = folder.handle();
        FileReplacement replacement(fileSystem_, breakCheck_,
                                    HostFile{resolved.value(), true, std::move(folder), name});
        if (const auto fault = replacement.begin()) {
            reportFault(faults_, replacementFaultCode(*fault), locationOf(*fault));
        }
        const FileSystem::Handle old = *replacement.oldFile();
        // The lock belongs to the opened file, not to its name: if another file took the name
        // meanwhile, these bytes are stale and a save based on them would lose the newer content.
        if (!fileSystem_.stillNamed(folderHandle, name, old)) {
            replacement.abandon();
            if (pastDeadline(deadline)) {
                reportFault(faults_, lockFaultCode(fileLockedElsewhere), lockLocation);
            }
            continue;
        }

        const auto bytes = readStart(fileSystem_, old, readAtMost);
        if (!bytes.ok()) {
            reportFault(faults_, diskFaultCode(bytes.error()), readLocation);
        }
        auto rewritten = rewrite(bytes.value());
        // A refusal is reported before anything is written to the replacement, so the old content
        // still stands under the name.
        if (const auto *refusal = std::get_if<ErrorCode>(&rewritten)) {
            reportFault(faults_, *refusal, refusedLocation);
        }
        const std::string &newBytes = std::get<std::string>(rewritten);
        const HostStatus written = fileSystem_.writeAt(
            replacement.handle(), 0,
            std::span(reinterpret_cast<const std::uint8_t *>(newBytes.data()), newBytes.size()));
        if (!written.ok()) {
            reportFault(faults_, diskFaultCode(written.error()), writeLocation);
        }
        if (const auto fault = replacement.install()) {
            reportFault(faults_, replacementFaultCode(*fault), locationOf(*fault));
        }
        if (const HostStatus closed = fileSystem_.close(replacement.handle()); !closed.ok()) {
            reportFault(faults_, diskFaultCode(closed.error()), writeLocation);
        }
        // Set only after the close succeeded, and to the resolved path, which differs from
        // hostPath_ where links were followed.
        savedHostPath_ = resolved.value();
        return;
    }
}

} // namespace console
