/*
 * Reads a process's CPU use, peak memory and state from its directory under /proc. Nothing is kept
 * between calls: each one opens the files afresh, and a file that cannot be read gives no value
 * instead of an exception. The combined count reads its three sources one after another, so for a
 * running process they belong to slightly different moments, and it is given only when all three
 * were found.
 */
#include "ProcessProbe.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pty {

namespace {

constexpr int utimeField = 14;
constexpr int stimeField = 15;

std::filesystem::path procDirectory(pid_t pid) {
    return std::filesystem::path("/proc") / std::to_string(pid);
}

} // namespace

std::optional<std::uint64_t> cpuTicks(pid_t pid) {
    std::ifstream file(procDirectory(pid) / "stat");
    std::string text;
    if (!std::getline(file, text)) {
        return std::nullopt;
    }
    // The command name in parentheses may hold blanks; fields are counted after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Skipping the parenthesis and the blank after it makes the state the first word, which is
    // field 3. In "7 (a b) S 1" the parenthesis is at 6 and the rest starts at 8, with S.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    std::uint64_t ticks = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == utimeField || number == stimeField) {
            ticks += std::stoull(field);
        }
        if (number == stimeField) {
            return ticks;
        }
    }
    return std::nullopt;
}

namespace {

std::optional<std::uint64_t> runNanoseconds(pid_t pid) {
    std::error_code error;
    std::uint64_t total = 0;
    bool any = false;
    // With the error code, a process that is gone gives an empty loop, not an exception.
    for (const auto &task :
         std::filesystem::directory_iterator(procDirectory(pid) / "task", error)) {
        std::ifstream file(task.path() / "schedstat");
        std::uint64_t ns = 0;
        // A thread may end between the listing and this read; it is then left out of the sum.
        if (file >> ns) {
            total += ns;
            any = true;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return total;
}

std::optional<long> statusField(pid_t pid, std::string_view name) {
    std::ifstream file(procDirectory(pid) / "status");
    std::string line;
    while (std::getline(file, line)) {
        // The colon must follow directly, so that a longer field name with the same beginning does
        // not match.
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<CpuCount> cpuCount(pid_t pid) {
    const std::optional<std::uint64_t> ticks = cpuTicks(pid);
    const std::optional<std::uint64_t> ns = runNanoseconds(pid);
    const std::optional<long> switches = statusField(pid, "voluntary_ctxt_switches");
    if (!ticks || !ns || !switches) {
        return std::nullopt;
    }
    return CpuCount{*ns, *ticks, static_cast<std::uint64_t>(*switches)};
}

std::optional<long> peakResidentKib(pid_t pid) {
    return statusField(pid, "VmHWM");
}

long ticksPerSecond() {
    return sysconf(_SC_CLK_TCK);
}

std::optional<char> processState(pid_t pid) {
    std::ifstream stat(procDirectory(pid) / "stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    // The last parenthesis, since the command name may contain one itself.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) {
        return std::nullopt;
    }
    return line[close + 2];
}

} // namespace pty
