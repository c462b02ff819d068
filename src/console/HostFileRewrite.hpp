#pragma once

#include "console/base/ErrorReport.hpp"
#include "console/files/FileFaults.hpp"
#include "console/files/FileSystem.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// What a rewrite makes of a file's bytes: its new bytes, or the error the save ends with.
using Rewrite = std::function<std::variant<std::string, ErrorCode>(std::string_view)>;

// A file on the host outside drive C:, named by its host path (links in the path are the
// user's own and are followed), that a save rewrites whole: such as DOSBox-X's configuration.
class HostFileRewrite {
public:
    HostFileRewrite(FaultSink &faults, BreakCheck &breakCheck, FileSystem &fileSystem,
                    std::string hostPath);

    const std::string &hostPath() const { return hostPath_; }

    // Reads the file under the lock an append takes and replaces it with what the rewrite
    // makes of its bytes, as a replacement is written: a new file beside it, flushed to the
    // disk, with the old file's permissions, renamed over it, so that the name holds the old
    // bytes or the new ones at every moment. A missing file, anything but a regular file, a
    // fault or the rewrite's refusal ends the program through the fatal error report, the file
    // as it was. The rewrite is given at most readAtMost bytes, the file's first ones.
    void rewrite(std::size_t readAtMost, const Rewrite &rewrite);

    // Where on the host the file went once rewritten; none before that.
    const std::optional<std::string> &savedHostPath() const { return savedHostPath_; }

private:
    FaultSink &faults_;
    BreakCheck &breakCheck_;
    FileSystem &fileSystem_;
    std::string hostPath_;
    std::optional<std::string> savedHostPath_;
};

} // namespace console
