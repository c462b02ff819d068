#include "console/files/TextFiles.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/files/AppendPoint.hpp"
#include "console/files/FileLock.hpp"
#include "console/files/HostFaults.hpp"
#include "console/files/RecordRestore.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <utility>
#include <variant>

namespace console {

namespace {

// One location per operation that can fail, so that a report tells them apart.
constexpr std::uint16_t textFileSegment = 0x1B04;
constexpr CodeLocation outputNameLocation{textFileSegment, 0x0112};
constexpr CodeLocation outputCreateLocation{textFileSegment, 0x0147};
constexpr CodeLocation appendNameLocation{textFileSegment, 0x01A3};
constexpr CodeLocation appendCreateLocation{textFileSegment, 0x01D8};
constexpr CodeLocation appendOpenLocation{textFileSegment, 0x0206};
constexpr CodeLocation appendLockLocation{textFileSegment, 0x021C};
constexpr CodeLocation appendLengthLocation{textFileSegment, 0x0231};
constexpr CodeLocation appendEarlyEndLocation{textFileSegment, 0x0248};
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

TextFiles::TextFiles(FaultSink &faults, BreakCheck &breakCheck, const DosDrive &drive)
    : faults_(faults), breakCheck_(breakCheck), fileSystem_(drive.fileSystem()), drive_(drive) {}

// The program's end closes the file through closeOrUndo; this only gives the handles back: a
// new file or a replacement that was never finished is gone with them.
TextFiles::~TextFiles() {
    if (file_) {
        release();
    }
}

// At most one file is open: one still open is closed first.
void TextFiles::openOutput(std::string_view name) {
    closeAll();
    openReplacement(hostFileOf(name, outputNameLocation), outputCreateLocation, false);
}

void TextFiles::openAppend(std::string_view name) {
    closeAll();
    // A file replaced under its name while this one waited for its lock is no longer the one
    // DOS reads: the name is looked up and opened again, for as long as the wait lasts.
    const LockDeadline deadline = fileSystem_.lockDeadlineFromNow();
    for (;;) {
        HostFile file = hostFileOf(name, appendNameLocation);
        if (!file.exists) {
            openReplacement(std::move(file), appendCreateLocation, true);
            file_->name = std::string(name);
            return;
        }
        const auto existing = fileSystem_.openFile(file.folder.handle(), file.name);
        if (!existing.ok()) {
            report(createFaultCode(existing.error()), appendOpenLocation);
        }
        const FileSystem::Handle handle = existing.value();
        const auto letGo = [&] { (void)fileSystem_.close(handle); };
        // The lock is taken before the append point is read, so that a second designer
        // appending at the same time reads it afresh once the first has finished.
        const HostStatus locked =
            lockAsDesigners(fileSystem_, breakCheck_, handle, deadline, letGo);
        if (!locked.ok()) {
            letGo();
            report(lockFaultCode(locked.error()), appendLockLocation);
        }
        if (fileSystem_.stillNamed(file.folder.handle(), file.name, handle)) {
            startAppend(std::move(file), handle);
            return;
        }
        letGo();
        if (pastDeadline(deadline)) {
            report(lockFaultCode(fileLockedElsewhere), appendLockLocation);
        }
    }
}

void TextFiles::writeText(std::string_view text, bool lineEnd) {
    if (!file_) {
        report(ErrorCode::badFileNumber, writeNoFileLocation);
    }
    if (file_->appendedText) {
        file_->appendedText->append(text);
        if (lineEnd) {
            file_->appendedText->append(
                {static_cast<char>(carriageReturnCode), static_cast<char>(lineFeedCode)});
        }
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
    if (file_->replacement) {
        if (install()) {
            return;
        }
    } else {
        flush(closeFlushLocation);
    }
    const FileSystem::Handle handle = file_->handle;
    std::string hostPath = std::move(file_->hostPath);
    const bool faultless = !faultReported_;
    file_.reset();
    if (const HostStatus closed = fileSystem_.close(handle); !closed.ok()) {
        report(diskFaultCode(closed.error()), closeLocation);
    }
    if (faultless) {
        savedHostPath_ = std::move(hostPath);
    }
}

HostFile TextFiles::hostFileOf(std::string_view name, CodeLocation location) {
    auto found = drive_.hostFile(name);
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        report(*error, location);
    }
    return std::get<HostFile>(std::move(found));
}

// Writing into the old file would write through a hard link into whatever else shares it, and
// a disk that fills up would leave neither the old text nor the new. Only a file that could be
// written in place may be replaced: a read-only one stays, as DOS keeps a read-only file from
// being deleted.
void TextFiles::openReplacement(HostFile file, CodeLocation location, bool appending) {
    std::string hostPath = file.path;
    FileReplacement replacement(fileSystem_, breakCheck_, std::move(file));
    if (const auto fault = replacement.begin()) {
        report(replacementFaultCode(*fault), location);
    }
    OpenFile open;
    open.handle = replacement.handle();
    open.replacement.emplace(std::move(replacement));
    if (appending) {
        open.appendedText.emplace();
    }
    opened(std::move(open), std::move(hostPath));
}

void TextFiles::startAppend(HostFile file, FileSystem::Handle handle) {
    const auto abandon = [&](ErrorCode code, CodeLocation location) {
        (void)fileSystem_.close(handle);
        report(code, location);
    };
    const auto length = fileSystem_.fileLength(handle);
    if (!length.ok()) {
        abandon(diskFaultCode(length.error()), appendLengthLocation);
    }
    OpenFile open;
    open.handle = handle;
    open.lengthOnDisk = length.value();
    AppendOrigin origin{.length = length.value()};
    if (origin.length > 0) {
        origin.lastRecordIndex = lastRecordOf(origin.length);
        const auto read =
            fileSystem_.readAt(handle, recordOffset(origin.lastRecordIndex), origin.lastRecord);
        if (!read.ok()) {
            abandon(diskFaultCode(read.error()), appendReadLocation);
        }
        const auto earlyEnd =
            endOfFileBefore(fileSystem_, handle, recordOffset(origin.lastRecordIndex));
        if (!earlyEnd.ok()) {
            abandon(diskFaultCode(earlyEnd.error()), appendReadLocation);
        }
        if (earlyEnd.value()) {
            abandon(ErrorCode::diskWriteProtect, appendEarlyEndLocation);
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
    open.folder = std::move(file.folder);
    open.name = std::move(file.name);
    opened(std::move(open), std::move(file.path));
}

void TextFiles::opened(OpenFile file, std::string hostPath) {
    file.hostPath = std::move(hostPath);
    file_.emplace(std::move(file));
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

bool TextFiles::install() {
    const bool appending = file_->appendedText.has_value();
    const auto fault = file_->replacement->install(!appending);
    if (!fault) {
        return false;
    }
    if (appending && fault->step == ReplacementFault::Step::name && fault->error == EEXIST) {
        // Another designer made the file meanwhile: the text is appended to theirs.
        const std::string dosName = std::move(file_->name);
        const std::string text = std::move(*file_->appendedText);
        release();
        openAppend(dosName);
        writeText(text, false);
        closeAll();
        return true;
    }
    fail(replacementFaultCode(*fault), closeReplaceLocation);
}

// Part of a record that failed may have reached the disk, past the file's end or over the bytes
// it held there (a file-size limit stops a write in mid-record). The file gets back its length
// and those bytes: it keeps whole records only and loses no byte it had.
void TextFiles::putBack(std::uint64_t offset) {
    restoreTail(fileSystem_, file_->handle, file_->lengthOnDisk, offset, file_->recordOnDisk);
}

// An append that cannot be finished would leave a cut PROMPT line over the old end-of-file
// byte, which DOS would then run at every start: the file gets back its old length and last
// record, so that it holds exactly what it held before. Only this designer's own write is
// undone: the undo goes through the handle the text went through, to the file it locked, and
// it is done before the lock is let go. An append to a file that did not exist wrote a new
// file that never had the name: it is given up, and the undo removes no file by its name.
void TextFiles::undoAppend() {
    const AppendOrigin origin = *file_->appendOrigin;
    restoreTail(fileSystem_, file_->handle, origin.length, recordOffset(origin.lastRecordIndex),
                origin.lastRecord);
    (void)fileSystem_.sync(file_->handle);
    release();
}

// A new file or a replacement given up never had the name: the old file, if any, stays as it
// was.
void TextFiles::release() {
    if (file_->replacement) {
        file_->replacement->abandon();
    } else {
        (void)fileSystem_.close(file_->handle);
    }
    file_.reset();
}

// A failed append is undone and the file closed (an append to a new file gives it up). Otherwise
// "Disk full" gives up the file before
// the report (a new file is then not made, and a replaced one is kept), and any other disk
// fault leaves it open, so that the ending's close tries once more; a fault on that second try
// gives it up too, so that the report comes once.
void TextFiles::fail(ErrorCode code, CodeLocation location) {
    if (file_->appendOrigin) {
        undoAppend();
    } else if (file_->appendedText || code == ErrorCode::diskFull || faultReported_) {
        release();
    } else {
        faultReported_ = true;
    }
    report(code, location);
}

void TextFiles::report(ErrorCode code, CodeLocation location) {
    reportFault(faults_, code, location);
}

} // namespace console
