#include "console/files/TextFiles.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/files/AppendPoint.hpp"
#include "console/files/HostFaults.hpp"

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>
#include <variant>

namespace console {

namespace {

// How often an append opens its file again when the file was replaced while it waited.
constexpr int appendAttempts = 3;

// One location per operation that can fail, so that a report tells them apart.
constexpr std::uint16_t textFileSegment = 0x1B04;
constexpr CodeLocation outputNameLocation{textFileSegment, 0x0112};
constexpr CodeLocation outputCreateLocation{textFileSegment, 0x0147};
constexpr CodeLocation appendNameLocation{textFileSegment, 0x01A3};
constexpr CodeLocation appendCreateLocation{textFileSegment, 0x01D8};
constexpr CodeLocation appendOpenLocation{textFileSegment, 0x0206};
constexpr CodeLocation appendLockLocation{textFileSegment, 0x021C};
constexpr CodeLocation appendLengthLocation{textFileSegment, 0x0231};
constexpr CodeLocation appendReadLocation{textFileSegment, 0x0265};
constexpr CodeLocation writeNoFileLocation{textFileSegment, 0x02C0};
constexpr CodeLocation writeRecordLocation{textFileSegment, 0x02F4};
constexpr CodeLocation closeFullRecordLocation{textFileSegment, 0x0351};
constexpr CodeLocation closeLastRecordLocation{textFileSegment, 0x0383};
constexpr CodeLocation closeAppendPointLocation{textFileSegment, 0x039A};
constexpr CodeLocation closeFlushLocation{textFileSegment, 0x03B6};
constexpr CodeLocation closeReplaceLocation{textFileSegment, 0x03C9};
constexpr CodeLocation closeLocation{textFileSegment, 0x03E2};

} // namespace

TextFiles::TextFiles(FaultSink &faults, BreakCheck &breakCheck, FileSystem &fileSystem,
                     std::string driveRoot)
    : faults_(faults), breakCheck_(breakCheck), fileSystem_(fileSystem),
      drive_(fileSystem, std::move(driveRoot)) {}

// The program's end closes the file through closeOrUndo; this only gives the handle back, and
// removes a replacement that was never finished.
TextFiles::~TextFiles() {
    if (file_) {
        release();
    }
}

// At most one file is open: one still open is closed first.
void TextFiles::openOutput(std::string_view name) {
    closeAll();
    HostFile file = hostFileOf(name, outputNameLocation);
    if (file.exists) {
        createReplacement(std::move(file));
        return;
    }
    auto created = fileSystem_.createFile(file.folder.handle(), file.name);
    if (!created.ok()) {
        reportFault(faults_, createFaultCode(created.error()), outputCreateLocation);
    }
    OpenFile open;
    open.handle = created.value();
    opened(std::move(open), std::move(file));
}

void TextFiles::openAppend(std::string_view name) {
    closeAll();
    // A file replaced under its name while this one waited for its lock is no longer the one
    // DOS reads: the name is looked up and opened again.
    for (int attempt = 1;; ++attempt) {
        const bool lastAttempt = attempt == appendAttempts;
        HostFile file = hostFileOf(name, appendNameLocation);
        if (!file.exists) {
            auto created = fileSystem_.createFile(file.folder.handle(), file.name);
            if (created.ok()) {
                if (startAppend(std::move(file), created.value(), false, lastAttempt)) {
                    return;
                }
                continue;
            }
            // Another designer has just created it: this one appends to it.
            if (created.error() != EEXIST) {
                reportFault(faults_, createFaultCode(created.error()), appendCreateLocation);
            }
        }
        auto existing = fileSystem_.openFile(file.folder.handle(), file.name);
        if (!existing.ok()) {
            reportFault(faults_, createFaultCode(existing.error()), appendOpenLocation);
        }
        if (startAppend(std::move(file), existing.value(), true, lastAttempt)) {
            return;
        }
    }
}

void TextFiles::writeText(std::string_view text, bool lineEnd) {
    if (!file_) {
        reportFault(faults_, ErrorCode::badFileNumber, writeNoFileLocation);
    }
    for (const char character : text) {
        addByte(static_cast<std::uint8_t>(character), writeRecordLocation);
    }
    if (lineEnd) {
        addByte(carriageReturnCode, writeRecordLocation);
        addByte(lineFeedCode, writeRecordLocation);
    }
}

void TextFiles::closeAll() {
    if (!file_) {
        return;
    }
    if (!file_->endMarked) {
        addByte(endOfFileCode, closeFullRecordLocation);
        fillWithZerosFrom(file_->recordBuffer, file_->bufferPos);
        file_->endMarked = true;
    }
    if (file_->held && file_->recordIndex != file_->held->index) {
        markEndAtAppendPoint(closeLastRecordLocation);
    }
    writeRecord(closeLastRecordLocation);
    if (file_->held && file_->held->bytes) {
        flush(closeFlushLocation);
        writeHeldRecord(closeAppendPointLocation);
    }
    flush(closeFlushLocation);
    if (file_->temporaryName) {
        const HostStatus renamed =
            fileSystem_.renameOver(file_->folder.handle(), *file_->temporaryName, file_->name);
        if (!renamed.ok()) {
            fail(diskFaultCode(renamed.error()), closeReplaceLocation);
        }
        file_->temporaryName.reset();
    }
    const FileSystem::Handle handle = file_->handle;
    std::string hostPath = std::move(file_->hostPath);
    const bool faultless = !faultReported_;
    forget();
    if (const HostStatus closed = fileSystem_.close(handle); !closed.ok()) {
        reportFault(faults_, diskFaultCode(closed.error()), closeLocation);
    }
    if (faultless) {
        savedHostPath_ = std::move(hostPath);
    }
}

HostFile TextFiles::hostFileOf(std::string_view name, CodeLocation location) {
    auto found = drive_.hostFile(name);
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        reportFault(faults_, *error, location);
    }
    return std::get<HostFile>(std::move(found));
}

// The new file is written under a name of its own in the same folder, and renamed over the old
// one at closing. Writing into the old file would write through a hard link into whatever
// else shares it, and a disk that fills up would leave neither the old text nor the new.
// Only a file that could be written in place may be replaced: a read-only one stays, as DOS
// keeps a read-only file from being deleted. The new file takes the old one's permissions.
void TextFiles::createReplacement(HostFile file) {
    const auto old = fileSystem_.openFile(file.folder.handle(), file.name);
    if (!old.ok()) {
        reportFault(faults_, createFaultCode(old.error()), outputCreateLocation);
    }
    auto created = fileSystem_.createTemporaryFile(file.folder.handle());
    if (!created.ok()) {
        (void)fileSystem_.close(old.value());
        reportFault(faults_, createFaultCode(created.error()), outputCreateLocation);
    }
    (void)fileSystem_.copyPermissions(old.value(), created.value().handle);
    const auto letGo = [&] {
        (void)fileSystem_.close(old.value());
        (void)fileSystem_.close(created.value().handle);
        (void)fileSystem_.removeFile(file.folder.handle(), created.value().name);
    };
    if (const HostStatus locked = lockWaiting(old.value(), letGo); !locked.ok()) {
        letGo();
        reportFault(faults_, lockFaultCode(locked.error()), outputCreateLocation);
    }
    OpenFile open;
    open.handle = created.value().handle;
    open.temporaryName = created.value().name;
    open.replacedFile = old.value();
    opened(std::move(open), std::move(file));
}

// The lock is taken before the append point is read, so that a second designer appending at
// the same time reads it afresh once the first has finished.
bool TextFiles::startAppend(HostFile file, FileSystem::Handle handle, bool existed,
                            bool lastAttempt) {
    const auto letGo = [&] {
        (void)fileSystem_.close(handle);
        if (!existed) {
            (void)fileSystem_.removeFile(file.folder.handle(), file.name);
        }
    };
    const auto abandon = [&](ErrorCode code, CodeLocation location) {
        letGo();
        reportFault(faults_, code, location);
    };
    const HostStatus locked = lockWaiting(handle, letGo);
    if (!locked.ok()) {
        abandon(lockFaultCode(locked.error()), appendLockLocation);
    }
    if (!fileSystem_.stillNamed(file.folder.handle(), file.name, handle)) {
        (void)fileSystem_.close(handle);
        if (lastAttempt) {
            reportFault(faults_, lockFaultCode(fileLockedElsewhere), appendLockLocation);
        }
        return false;
    }
    const auto length = fileSystem_.fileLength(handle);
    if (!length.ok()) {
        abandon(diskFaultCode(length.error()), appendLengthLocation);
    }
    OpenFile open;
    open.handle = handle;
    open.lengthOnDisk = length.value();
    AppendOrigin origin{.existed = existed, .length = length.value()};
    if (origin.length > 0) {
        origin.lastRecordIndex = lastRecordOf(origin.length);
        const auto read =
            fileSystem_.readAt(handle, recordOffset(origin.lastRecordIndex), origin.lastRecord);
        if (!read.ok()) {
            abandon(diskFaultCode(read.error()), appendReadLocation);
        }
    }
    const AppendPoint point = appendPointOf(origin.length, origin.lastRecord);
    open.recordIndex = point.recordIndex;
    open.bufferPos = point.bufferPos;
    open.recordBuffer = origin.lastRecord;
    // A last record full of text is kept as it is: the new text starts the record after it.
    if (open.bufferPos == recordSize) {
        ++open.recordIndex;
        open.bufferPos = 0;
        fillWithZerosFrom(open.recordBuffer, 0);
    }
    open.recordOnDisk = open.recordBuffer;
    open.held.emplace();
    open.held->index = open.recordIndex;
    open.held->appendPos = open.bufferPos;
    open.held->endAtAppendPoint = open.recordBuffer[open.bufferPos] == endOfFileCode;
    open.appendOrigin = origin;
    opened(std::move(open), std::move(file));
    return true;
}

// While another designer holds the file, the break key and an ending signal still end the
// program at once; what was opened for the save is let go first.
HostStatus TextFiles::lockWaiting(FileSystem::Handle handle, const std::function<void()> &letGo) {
    try {
        return fileSystem_.lockFile(handle, [this] { breakCheck_.endIfAsked(); });
    } catch (const ProgramExit &) {
        letGo();
        throw;
    }
}

void TextFiles::opened(OpenFile file, HostFile where) {
    file.hostPath = std::move(where.path);
    file.folder = std::move(where.folder);
    file.name = std::move(where.name);
    file_ = std::move(file);
    faultReported_ = false;
}

void TextFiles::addByte(std::uint8_t byte, CodeLocation location) {
    if (file_->bufferPos == recordSize) {
        recordFilled(location);
        ++file_->recordIndex;
        file_->bufferPos = 0;
        fillWithZerosFrom(file_->recordBuffer, 0);
    }
    file_->recordBuffer[file_->bufferPos++] = byte;
}

// The record that holds the append point waits for the closing; every other one is written
// when it is full.
void TextFiles::recordFilled(CodeLocation location) {
    if (file_->held && file_->recordIndex == file_->held->index) {
        file_->held->bytes = file_->recordBuffer;
        return;
    }
    if (file_->held) {
        markEndAtAppendPoint(location);
    }
    writeRecord(location);
}

void TextFiles::writeRecord(CodeLocation location) {
    const std::uint64_t offset = recordOffset(file_->recordIndex);
    if (const HostStatus written = fileSystem_.writeAt(file_->handle, offset, file_->recordBuffer);
        !written.ok()) {
        putBack(offset);
        fail(diskFaultCode(written.error()), location);
    }
    file_->lengthOnDisk = std::max(file_->lengthOnDisk, offset + recordSize);
    file_->recordOnDisk = file_->recordBuffer;
}

void TextFiles::writeHeldRecord(CodeLocation location) {
    const HeldRecord &held = *file_->held;
    if (const HostStatus written =
            fileSystem_.writeAt(file_->handle, recordOffset(held.index), *held.bytes);
        !written.ok()) {
        fail(diskFaultCode(written.error()), location);
    }
}

// An old text without an end-of-file byte at the append point ends at the file's end; records
// written after it would make their bytes part of it until the append point's record is written.
void TextFiles::markEndAtAppendPoint(CodeLocation location) {
    HeldRecord &held = *file_->held;
    if (held.endAtAppendPoint || held.endMarked) {
        return;
    }
    const std::uint8_t end[] = {endOfFileCode};
    if (const HostStatus written =
            fileSystem_.writeAt(file_->handle, recordOffset(held.index) + held.appendPos, end);
        !written.ok()) {
        fail(diskFaultCode(written.error()), location);
    }
    flush(location);
    held.endMarked = true;
}

void TextFiles::flush(CodeLocation location) {
    if (const HostStatus synced = fileSystem_.sync(file_->handle); !synced.ok()) {
        fail(diskFaultCode(synced.error()), location);
    }
}

// Part of a record that failed may have reached the disk, past the file's end or over the bytes
// it held there (a file-size limit stops a write in mid-record). The file gets back its length
// and those bytes: it keeps whole records only and loses no byte it had.
void TextFiles::putBack(std::uint64_t offset) {
    restoreTail(file_->lengthOnDisk, offset, file_->recordOnDisk);
}

// Cuts the file back to length and writes the bytes that record held below that length at
// offset again. A failure here leaves nothing better to do: the fault is being reported.
void TextFiles::restoreTail(std::uint64_t length, std::uint64_t offset, const Record &record) {
    (void)fileSystem_.truncate(file_->handle, length);
    if (length > offset) {
        const auto held =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, recordSize));
        (void)fileSystem_.writeAt(file_->handle, offset,
                                  std::span<const std::uint8_t>(record).first(held));
    }
}

// An append that cannot be finished would leave a cut PROMPT line over the old end-of-file byte,
// which DOS would then run at every start: the file gets back its old length and last record,
// so that it holds exactly what it held before, and a file the append created is removed.
void TextFiles::undoAppend() {
    const AppendOrigin origin = *file_->appendOrigin;
    restoreTail(origin.length, recordOffset(origin.lastRecordIndex), origin.lastRecord);
    (void)fileSystem_.sync(file_->handle);
    if (!origin.existed) {
        (void)fileSystem_.removeFile(file_->folder.handle(), file_->name);
    }
    release();
}

// A replacement given up is removed: the old file stays as it was.
void TextFiles::release() {
    (void)fileSystem_.close(file_->handle);
    if (file_->temporaryName) {
        (void)fileSystem_.removeFile(file_->folder.handle(), *file_->temporaryName);
    }
    forget();
}

void TextFiles::forget() {
    if (file_->replacedFile) {
        (void)fileSystem_.close(*file_->replacedFile);
    }
    file_.reset();
}

// A failed append is undone and the file closed. Otherwise "Disk full" closes the file before
// the report, losing the unwritten record (and a replacement, keeping the old file), and any
// other disk fault leaves it open, so that the ending's close tries once more; a fault on that
// second try closes it too, so that the report comes once.
void TextFiles::fail(ErrorCode code, CodeLocation location) {
    if (file_->appendOrigin) {
        undoAppend();
    } else if (code == ErrorCode::diskFull || faultReported_) {
        release();
    } else {
        faultReported_ = true;
    }
    reportFault(faults_, code, location);
}

} // namespace console
