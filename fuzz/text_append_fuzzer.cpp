// Random AUTOEXEC.BAT contents on a fake disk (or in a real directory), random texts appended
// to it with openAppend, writeText and closeAll, and now and then a planned disk fault. Every old
// byte before the append point is kept, the file never becomes shorter, and a file closed
// without a fault is a whole number of 128-byte records: the old text, the new text, 1A, then
// zero filler to the end of the record. With a fault, every byte on the disk is the old one or
// the one that closing the text taken up to the fault puts there, and the report comes at most
// twice.
//
// Input: a flags byte (bits 0-1 the file there: none, AUTOEXEC.BAT, autoexec.bat or
// Autoexec.Bat; bits 2-4 how the name is given; bit 5 a fault; bit 6 a real directory, where no
// fault is planned), the old length (two bytes) and bytes, the fault (operation, error, first
// call, calls, bytes that reach the disk), then texts: a byte with the length (bits 0-6) and
// whether a line end follows (bit 7), then the text.
#include "FuzzInput.hpp"
#include "TemporaryDirectory.hpp"

#include "ConsoleFixture.hpp"
#include "FakeFileSystem.hpp"
#include "ScreenText.hpp"
#include "console/files/TextFiles.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

using console::ProgramExit;
using console::recordSize;
using fuzzing::check;
using fuzzing::fail;
using fuzzing::FuzzInput;
using testing_support::Bytes;
using testing_support::FakeFileSystem;
using Operation = FakeFileSystem::Operation;

namespace fs = std::filesystem;

constexpr std::uint8_t endOfFile = 0x1A;
constexpr std::size_t longestOldFile = 1200;
const std::string driveRoot = "/drive";

constexpr std::array<std::string_view, 3> hostNames{"AUTOEXEC.BAT", "autoexec.bat", "Autoexec.Bat"};
constexpr std::array<std::string_view, 5> dosNames{
    "\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT", "autoexec.bat", "c:autoexec.bat", "/Autoexec.bat"};
constexpr std::array<Operation, 8> operations{
    Operation::create, Operation::open, Operation::length,   Operation::read,
    Operation::write,  Operation::sync, Operation::truncate, Operation::close,
};
constexpr std::array<console::HostError, 9> errors{ENOSPC, EDQUOT, EFBIG, EROFS, EACCES,
                                                   EIO,    ENXIO,  EBADF, EPERM};

// The file as the record rules make it: the old file, appended to from its append point.
class RecordModel {
public:
    explicit RecordModel(const Bytes &old) : file_(old) {
        if (old.empty()) {
            return;
        }
        record_ = (old.size() - 1) / recordSize;
        const std::size_t offset = record_ * recordSize;
        std::copy(old.begin() + static_cast<std::ptrdiff_t>(offset), old.end(), buffer_.begin());
        const auto end = std::find(buffer_.begin(), buffer_.end(), endOfFile);
        position_ = end != buffer_.end() ? static_cast<std::size_t>(end - buffer_.begin())
                                         : old.size() - offset;
    }

    std::size_t appendPoint() const { return record_ * recordSize + position_; }
    // The old text ends at a 1A before the record that holds the append point: DOS would never
    // read an appended line, so the append is refused.
    bool endsEarly() const {
        const auto before = file_.begin() + static_cast<std::ptrdiff_t>(record_ * recordSize);
        return std::find(file_.begin(), before, endOfFile) != before;
    }

    void add(std::uint8_t byte) {
        if (position_ == recordSize) {
            writeRecord();
            ++record_;
            position_ = 0;
        }
        buffer_[position_++] = byte;
    }

    const Bytes &close() {
        add(endOfFile);
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(position_), buffer_.end(), 0);
        writeRecord();
        return file_;
    }

private:
    void writeRecord() {
        const std::size_t offset = record_ * recordSize;
        file_.resize(std::max(file_.size(), offset + recordSize));
        std::copy(buffer_.begin(), buffer_.end(),
                  file_.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    Bytes file_;
    std::array<std::uint8_t, recordSize> buffer_{};
    std::size_t record_ = 0;
    std::size_t position_ = 0;
};

int reportsOn(const console::Screen &screen) {
    int reports = 0;
    for (int row = 1; row <= console::screenRows; ++row) {
        if (testing_support::rowText(screen, row).find(" at address ") != std::string::npos) {
            ++reports;
        }
    }
    return reports;
}

struct Text {
    std::string bytes;
    bool lineEnd;
};

struct PlannedFault {
    Operation operation;
    FakeFileSystem::Fault fault;
};

struct AppendCase {
    std::string_view dosName;
    // The host name of the file there before, if one is.
    std::optional<std::string> hostName;
    Bytes old;
    std::optional<PlannedFault> fault;
    bool realDisk = false;
    std::vector<Text> texts;
    // The bytes the texts add, line ends included.
    Bytes appended;

    explicit AppendCase(FuzzInput &input) {
        const std::uint8_t flags = input.byte();
        const std::size_t existing = flags & 3;
        dosName = dosNames[(flags >> 2 & 7) % dosNames.size()];
        realDisk = flags & 0x40;
        if (existing != 0) {
            hostName = hostNames[existing - 1];
            const std::size_t length =
                (std::size_t{input.byte()} << 8 | input.byte()) % longestOldFile;
            const std::string bytes = input.bytes(length);
            old.assign(bytes.begin(), bytes.end());
        }
        if (flags & 0x20) {
            PlannedFault planned{operations[input.below(operations.size())], {}};
            planned.fault.error = errors[input.below(errors.size())];
            planned.fault.first = input.between(0, 3);
            planned.fault.times = input.between(-1, 2);
            planned.fault.partialBytes = input.below(recordSize + 1);
            // A real disk has no planned faults.
            if (!realDisk) {
                fault = planned;
            }
        }
        while (!input.empty()) {
            const std::uint8_t head = input.byte();
            texts.push_back({input.bytes(head & 0x7F), (head & 0x80) != 0});
            const Text &text = texts.back();
            appended.insert(appended.end(), text.bytes.begin(), text.bytes.end());
            if (text.lineEnd) {
                appended.push_back(0x0D);
                appended.push_back(0x0A);
            }
        }
    }

    // The host name the file has once appended to.
    std::string finalName() const { return hostName ? *hostName : std::string("AUTOEXEC.BAT"); }
};

struct Outcome {
    std::optional<int> exitStatus;
    // The file afterwards; none when it does not exist.
    std::optional<Bytes> file;
    // How many files the drive holds afterwards.
    std::size_t files = 0;
    int reports = 0;
    bool handlesClosed = false;
};

console::DosDrive openedDrive(console::FileSystem &fileSystem, const std::string &root) {
    auto drive = console::DosDrive::open(fileSystem, root);
    if (!drive.ok()) {
        fail("the drive folder cannot be opened");
    }
    return std::move(drive.value());
}

// handlesClosed is asked while the text files still exist: their end would close what is open.
// The drive's folder stays open for the whole run.
void append(console::Console &console, const console::DosDrive &drive, const AppendCase &appendCase,
            const std::function<bool()> &handlesClosed, Outcome &outcome) {
    console::TextFiles files(console, console, drive);
    console.setFileCloser([&files] { files.closeOrUndo(); });
    try {
        files.openAppend(appendCase.dosName);
        for (const Text &text : appendCase.texts) {
            files.writeText(text.bytes, text.lineEnd);
        }
        files.closeAll();
    } catch (const ProgramExit &exit) {
        outcome.exitStatus = exit.status();
    }
    outcome.handlesClosed = handlesClosed();
}

Outcome onFakeDisk(const AppendCase &appendCase) {
    testing_support::ConsoleFixture screen;
    FakeFileSystem disk;
    disk.addDirectory(driveRoot);
    if (appendCase.hostName) {
        disk.addFile(driveRoot + "/" + *appendCase.hostName, appendCase.old);
    }
    if (appendCase.fault) {
        disk.plan(appendCase.fault->operation, appendCase.fault->fault);
    }
    Outcome outcome;
    append(
        screen.console, openedDrive(disk, driveRoot), appendCase,
        [&] { return disk.openHandles() == 0; }, outcome);
    outcome.reports = reportsOn(screen.console.screen());
    outcome.files = disk.filePaths().size();
    const std::string path = driveRoot + "/" + appendCase.finalName();
    if (disk.hasFile(path)) {
        outcome.file = disk.bytes(path);
    }
    return outcome;
}

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A directory in memory when the host has one, so that the flush at closing costs nothing.
const fs::path &realDrive() {
    static const testing_support::TemporaryDirectory drive =
        testing_support::TemporaryDirectory::afterLeftovers(
            "fuzz",
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
    return drive.path();
}

Outcome onRealDisk(const AppendCase &appendCase) {
    const fs::path &drive = realDrive();
    for (const auto &entry : fs::directory_iterator(drive)) {
        fs::remove(entry.path());
    }
    if (appendCase.hostName) {
        std::ofstream(drive / *appendCase.hostName, std::ios::binary)
            .write(reinterpret_cast<const char *>(appendCase.old.data()),
                   static_cast<std::streamsize>(appendCase.old.size()));
    }
    testing_support::ConsoleFixture screen;
    console::PosixFileSystem disk;
    Outcome outcome;
    const console::DosDrive onDisk = openedDrive(disk, drive.string());
    const std::size_t descriptors = openDescriptors();
    append(
        screen.console, onDisk, appendCase, [&] { return openDescriptors() == descriptors; },
        outcome);
    outcome.reports = reportsOn(screen.console.screen());
    outcome.files = static_cast<std::size_t>(
        std::distance(fs::directory_iterator(drive), fs::directory_iterator()));
    std::ifstream stream(drive / appendCase.finalName(), std::ios::binary);
    if (stream) {
        outcome.file = Bytes(std::istreambuf_iterator<char>(stream), {});
    }
    return outcome;
}

void checkOutcome(const AppendCase &appendCase, const Outcome &outcome) {
    const Bytes &old = appendCase.old;
    const Bytes &appended = appendCase.appended;
    RecordModel model(old);
    const std::size_t appendPoint = model.appendPoint();
    for (const std::uint8_t byte : appended) {
        model.add(byte);
    }
    const Bytes expected = model.close();

    check(outcome.handlesClosed, "a handle is still open after closing or the report");
    if (appendCase.hostName && RecordModel(old).endsEarly()) {
        check(outcome.exitStatus == console::exitAfterError,
              "an append DOS would never read was not refused");
        check(outcome.file == old, "a refused append changed the file");
        return;
    }
    if (!appendCase.hostName && !outcome.file) {
        check(outcome.exitStatus.has_value(), "a missing file was not created");
        check(outcome.files == 0, "a file was made under another name");
        return;
    }
    check(outcome.file.has_value(), "the file is gone");
    check(outcome.files == 1, "another file was made beside the one appended to");
    const Bytes &after = *outcome.file;
    check(after.size() >= old.size(), "appending made the file shorter");
    check(std::equal(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(appendPoint),
                     after.begin()),
          "an old byte before the append point changed");

    if (!outcome.exitStatus) {
        check(after.size() % recordSize == 0, "the file is no whole number of records");
        const auto textStart = after.begin() + static_cast<std::ptrdiff_t>(appendPoint);
        check(after.size() > appendPoint + appended.size() &&
                  std::equal(appended.begin(), appended.end(), textStart),
              "the new text does not start at the append point");
        check(after[appendPoint + appended.size()] == endOfFile,
              "the new text is not followed by the end-of-file byte");
        if (after != expected) {
            fail("the file is not as the record rules make it (" + std::to_string(after.size()) +
                 " bytes, " + std::to_string(expected.size()) + " expected)");
        }
        check(outcome.reports == 0, "a report without an ending");
        return;
    }

    check(appendCase.fault.has_value(), "the program ended without a fault");
    check(*outcome.exitStatus == console::exitAfterError,
          "a fault did not end the program as an error");
    check(outcome.reports >= 1 && outcome.reports <= 2,
          "a fault was reported more than twice, or not at all");
    if (appendCase.fault->operation != Operation::truncate) {
        check(after.size() == old.size() || after.size() % recordSize == 0,
              "a fault left part of a record on the disk");
    }
    // A fault stops the text at a full record (or at the closing); the ending then closes what
    // was taken so far. Every byte on the disk is the old one or the one that closing puts there.
    bool consistent = false;
    for (std::size_t taken = 0; taken <= appended.size() && !consistent; ++taken) {
        if (taken != 0 && taken != appended.size() && (appendPoint + taken) % recordSize != 0) {
            continue;
        }
        RecordModel partial(old);
        for (std::size_t index = 0; index < taken; ++index) {
            partial.add(appended[index]);
        }
        const Bytes &closed = partial.close();
        consistent = after.size() <= closed.size();
        for (std::size_t offset = 0; offset < after.size() && consistent; ++offset) {
            consistent = after[offset] == closed[offset] ||
                         (offset < old.size() && after[offset] == old[offset]);
        }
    }
    if (!consistent) {
        fail("after a fault the file (" + std::to_string(after.size()) + " bytes, old length " +
             std::to_string(old.size()) + ") holds bytes that neither the old file nor the " +
             "closing of the text taken so far put there");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    const AppendCase appendCase(input);
    checkOutcome(appendCase, appendCase.realDisk ? onRealDisk(appendCase) : onFakeDisk(appendCase));
    return 0;
}
