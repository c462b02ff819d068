#include "console/files/TextFiles.hpp"

#include "console/files/AppendPoint.hpp"
#include "console/files/HostFaults.hpp"

#include <algorithm>
#include <span>
#include <utility>
#include <variant>

namespace console {

namespace {

constexpr std::uint8_t carriageReturn = 0x0D;
constexpr std::uint8_t lineFeed = 0x0A;

// One location per operation that can fail, so that a report tells them apart.
constexpr std::uint16_t textFileSegment = 0x1B04;
constexpr CodeLocation outputNameLocation{textFileSegment, 0x0112};
constexpr CodeLocation outputCreateLocation{textFileSegment, 0x0147};
constexpr CodeLocation appendNameLocation{textFileSegment, 0x01A3};
constexpr CodeLocation appendCreateLocation{textFileSegment, 0x01D8};
constexpr CodeLocation appendOpenLocation{textFileSegment, 0x0206};
constexpr CodeLocation appendLengthLocation{textFileSegment, 0x0231};
constexpr CodeLocation appendReadLocation{textFileSegment, 0x0265};
constexpr CodeLocation writeNoFileLocation{textFileSegment, 0x02C0};
constexpr CodeLocation writeRecordLocation{textFileSegment, 0x02F4};
constexpr CodeLocation closeFullRecordLocation{textFileSegment, 0x0351};
constexpr CodeLocation closeLastRecordLocation{textFileSegment, 0x0383};
constexpr CodeLocation closeFlushLocation{textFileSegment, 0x03B6};
constexpr CodeLocation closeLocation{textFileSegment, 0x03E2};

} // namespace

TextFiles::TextFiles(Console &console, FileSystem &fileSystem, std::string driveRoot)
    : console_(console), fileSystem_(fileSystem), drive_(fileSystem, std::move(driveRoot)) {}

// The program always ends through the console, which closes the file; this only gives the
// handle back.
TextFiles::~TextFiles() {
    if (file_) {
        release();
    }
}

// At most one file is open: one still open is closed first.
void TextFiles::openOutput(std::string_view name) {
    closeAll();
    const HostFile file = hostFileOf(name, outputNameLocation);
    create(file.path, outputCreateLocation);
}

void TextFiles::openAppend(std::string_view name) {
    closeAll();
    const HostFile file = hostFileOf(name, appendNameLocation);
    if (file.exists) {
        openExisting(file.path);
    } else {
        create(file.path, appendCreateLocation);
    }
}

void TextFiles::writeText(std::string_view text, bool lineEnd) {
    if (!file_) {
        console_.reportError(ErrorCode::badFileNumber, writeNoFileLocation);
    }
    for (const char character : text) {
        addByte(static_cast<std::uint8_t>(character), writeRecordLocation);
    }
    if (lineEnd) {
        addByte(carriageReturn, writeRecordLocation);
        addByte(lineFeed, writeRecordLocation);
    }
}

void TextFiles::closeAll() {
    if (!file_) {
        return;
    }
    if (!file_->endMarked) {
        addByte(endOfFileByte, closeFullRecordLocation);
        file_->endMarked = true;
    }
    writeRecord(closeLastRecordLocation);
    if (const HostError error = fileSystem_.sync(file_->handle)) {
        fail(diskFaultCode(error), closeFlushLocation);
    }
    const FileSystem::Handle handle = file_->handle;
    std::string hostPath = std::move(file_->hostPath);
    const bool faultless = !faultReported_;
    forget();
    if (const HostError error = fileSystem_.close(handle)) {
        console_.reportError(diskFaultCode(error), closeLocation);
    }
    if (faultless) {
        savedHostPath_ = std::move(hostPath);
    }
}

HostFile TextFiles::hostFileOf(std::string_view name, CodeLocation location) {
    auto found = drive_.hostFile(name);
    if (const auto *error = std::get_if<ErrorCode>(&found)) {
        console_.reportError(*error, location);
    }
    return std::get<HostFile>(std::move(found));
}

void TextFiles::create(const std::string &path, CodeLocation location) {
    FileSystem::Handle handle = -1;
    if (const HostError error = fileSystem_.createFile(path, handle)) {
        console_.reportError(createFaultCode(error), location);
    }
    OpenFile file;
    file.handle = handle;
    file.hostPath = path;
    opened(std::move(file));
}

void TextFiles::openExisting(const std::string &path) {
    FileSystem::Handle handle = -1;
    if (const HostError error = fileSystem_.openFile(path, handle)) {
        console_.reportError(createFaultCode(error), appendOpenLocation);
    }
    OpenFile file;
    file.handle = handle;
    file.hostPath = path;
    if (const HostError error = fileSystem_.fileLength(handle, file.lengthOnDisk)) {
        abandon(handle, error, appendLengthLocation);
    }
    if (file.lengthOnDisk > 0) {
        std::size_t count = 0;
        const std::uint64_t offset = recordOffset(lastRecordOf(file.lengthOnDisk));
        if (const HostError error = fileSystem_.readAt(handle, offset, file.recordBuffer, count)) {
            abandon(handle, error, appendReadLocation);
        }
    }
    file.recordOnDisk = file.recordBuffer;
    if (file.lengthOnDisk > 0) {
        file.appendOrigin =
            AppendOrigin{file.lengthOnDisk, lastRecordOf(file.lengthOnDisk), file.recordBuffer};
    }
    const AppendPoint point = appendPointOf(file.lengthOnDisk, file.recordBuffer);
    file.recordIndex = point.recordIndex;
    file.bufferPos = point.bufferPos;
    opened(std::move(file));
}

void TextFiles::opened(OpenFile file) {
    file_ = std::move(file);
    faultReported_ = false;
    console_.setFileCloser([this] { closeAll(); });
}

void TextFiles::addByte(std::uint8_t byte, CodeLocation location) {
    if (file_->bufferPos == recordSize) {
        writeRecord(location);
        ++file_->recordIndex;
        file_->bufferPos = 0;
    }
    file_->recordBuffer[file_->bufferPos++] = byte;
}

void TextFiles::writeRecord(CodeLocation location) {
    const std::uint64_t offset = recordOffset(file_->recordIndex);
    if (const HostError error = fileSystem_.writeAt(file_->handle, offset, file_->recordBuffer)) {
        putBack(offset);
        fail(diskFaultCode(error), location);
    }
    file_->lengthOnDisk = std::max(file_->lengthOnDisk, offset + recordSize);
    file_->recordOnDisk = file_->recordBuffer;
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
// so that it holds exactly what it held before.
void TextFiles::undoAppend() {
    const AppendOrigin &origin = *file_->appendOrigin;
    restoreTail(origin.length, recordOffset(origin.lastRecordIndex), origin.lastRecord);
    (void)fileSystem_.sync(file_->handle);
}

void TextFiles::release() {
    (void)fileSystem_.close(file_->handle);
    forget();
}

// The console's ending calls back only while a file is open.
void TextFiles::forget() {
    file_.reset();
    console_.setFileCloser(nullptr);
}

void TextFiles::abandon(FileSystem::Handle handle, HostError error, CodeLocation location) {
    (void)fileSystem_.close(handle);
    console_.reportError(diskFaultCode(error), location);
}

// A failed append to an existing file is undone and the file closed. Otherwise "Disk full"
// closes the file before the report, losing the unwritten record, and any other disk fault
// leaves it open, so that the ending's close tries once more; a fault on that second try closes
// it too, so that the report comes once.
void TextFiles::fail(ErrorCode code, CodeLocation location) {
    if (file_->appendOrigin) {
        undoAppend();
        release();
    } else if (code == ErrorCode::diskFull || faultReported_) {
        release();
    } else {
        faultReported_ = true;
    }
    console_.reportError(code, location);
}

} // namespace console
