#include "console/HostFileRewrite.hpp"

#include "console/files/HostFaults.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

namespace console {

namespace {

// How often the file is opened again when it was renamed over while this one waited for it.
constexpr int openAttempts = 3;

// One location per operation that can fail, so that a report tells them apart.
constexpr std::uint16_t hostFileSegment = 0x1B06;
constexpr CodeLocation findLocation{hostFileSegment, 0x0114};
constexpr CodeLocation openLocation{hostFileSegment, 0x0139};
constexpr CodeLocation lockLocation{hostFileSegment, 0x0156};
constexpr CodeLocation readLocation{hostFileSegment, 0x017B};
constexpr CodeLocation refusedLocation{hostFileSegment, 0x019E};
constexpr CodeLocation createLocation{hostFileSegment, 0x01C7};
constexpr CodeLocation writeLocation{hostFileSegment, 0x01EC};
constexpr CodeLocation replaceLocation{hostFileSegment, 0x0215};

// A handle given back however the rewrite ends, the fatal report included.
class HeldHandle {
public:
    HeldHandle(FileSystem &fileSystem, FileSystem::Handle handle)
        : fileSystem_(fileSystem), handle_(handle) {}
    HeldHandle(const HeldHandle &) = delete;
    HeldHandle &operator=(const HeldHandle &) = delete;
    ~HeldHandle() {
        if (handle_ >= 0) {
            (void)fileSystem_.close(handle_);
        }
    }
    FileSystem::Handle handle() const { return handle_; }
    HostStatus close() { return fileSystem_.close(std::exchange(handle_, -1)); }

private:
    FileSystem &fileSystem_;
    FileSystem::Handle handle_;
};

// The new file's own name, removed unless it was renamed over the old file.
class TemporaryName {
public:
    TemporaryName(FileSystem &fileSystem, FileSystem::Handle folder, std::string name)
        : fileSystem_(fileSystem), folder_(folder), name_(std::move(name)) {}
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;
    ~TemporaryName() {
        if (!renamed_) {
            (void)fileSystem_.removeFile(folder_, name_);
        }
    }
    const std::string &name() const { return name_; }
    void renamed() { renamed_ = true; }

private:
    FileSystem &fileSystem_;
    FileSystem::Handle folder_;
    std::string name_;
    bool renamed_ = false;
};

} // namespace

HostFileRewrite::HostFileRewrite(FaultSink &faults, BreakCheck &breakCheck, FileSystem &fileSystem,
                                 std::string hostPath)
    : faults_(faults), breakCheck_(breakCheck), fileSystem_(fileSystem),
      hostPath_(std::move(hostPath)) {}

void HostFileRewrite::rewrite(std::size_t readAtMost, const Rewrite &rewrite) {
    auto resolved = fileSystem_.canonicalPath(hostPath_);
    if (!resolved.ok()) {
        reportFault(faults_, createFaultCode(resolved.error()), findLocation);
    }
    const std::filesystem::path path(resolved.value());
    const std::string name = path.filename().string();
    auto openedFolder = fileSystem_.openDrive(path.parent_path().string());
    if (!openedFolder.ok()) {
        reportFault(faults_, createFaultCode(openedFolder.error()), findLocation);
    }
    const HeldHandle folder(fileSystem_, openedFolder.value());

    for (int attempt = 1;; ++attempt) {
        auto opened = fileSystem_.openFile(folder.handle(), name);
        if (!opened.ok()) {
            reportFault(faults_, createFaultCode(opened.error()), openLocation);
        }
        HeldHandle old(fileSystem_, opened.value());
        const HostStatus locked =
            fileSystem_.lockFile(old.handle(), [this] { breakCheck_.endIfAsked(); });
        if (!locked.ok()) {
            reportFault(faults_, lockFaultCode(locked.error()), lockLocation);
        }
        // Replaced under its name while this one waited: the name is opened again.
        if (!fileSystem_.stillNamed(folder.handle(), name, old.handle())) {
            if (attempt == openAttempts) {
                reportFault(faults_, lockFaultCode(fileLockedElsewhere), lockLocation);
            }
            continue;
        }

        std::string bytes(readAtMost, '\0');
        std::size_t held = 0;
        while (held < bytes.size()) {
            const auto read =
                fileSystem_.readAt(old.handle(), held,
                                   std::span(reinterpret_cast<std::uint8_t *>(bytes.data()) + held,
                                             bytes.size() - held));
            if (!read.ok()) {
                reportFault(faults_, diskFaultCode(read.error()), readLocation);
            }
            if (read.value() == 0) {
                break;
            }
            held += read.value();
        }
        bytes.resize(held);

        auto rewritten = rewrite(bytes);
        if (const auto *refusal = std::get_if<ErrorCode>(&rewritten)) {
            reportFault(faults_, *refusal, refusedLocation);
        }
        const std::string &newBytes = std::get<std::string>(rewritten);

        auto created = fileSystem_.createTemporaryFile(folder.handle());
        if (!created.ok()) {
            reportFault(faults_, createFaultCode(created.error()), createLocation);
        }
        HeldHandle replacement(fileSystem_, created.value().handle);
        TemporaryName temporary(fileSystem_, folder.handle(), created.value().name);
        (void)fileSystem_.copyPermissions(old.handle(), replacement.handle());
        const HostStatus written = fileSystem_.writeAt(
            replacement.handle(), 0,
            std::span(reinterpret_cast<const std::uint8_t *>(newBytes.data()), newBytes.size()));
        if (!written.ok()) {
            reportFault(faults_, diskFaultCode(written.error()), writeLocation);
        }
        if (const HostStatus synced = fileSystem_.sync(replacement.handle()); !synced.ok()) {
            reportFault(faults_, diskFaultCode(synced.error()), writeLocation);
        }
        if (const HostStatus closed = replacement.close(); !closed.ok()) {
            reportFault(faults_, diskFaultCode(closed.error()), writeLocation);
        }
        const HostStatus renamed = fileSystem_.renameOver(folder.handle(), temporary.name(), name);
        if (!renamed.ok()) {
            reportFault(faults_, diskFaultCode(renamed.error()), replaceLocation);
        }
        temporary.renamed();
        savedHostPath_ = resolved.value();
        return;
    }
}

} // namespace console
