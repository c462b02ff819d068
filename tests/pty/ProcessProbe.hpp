#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace pty {

// What the kernel has counted for a process so far.
struct CpuCount {
    // Time on a CPU, to the nanosecond (schedstat, summed over the threads).
    std::uint64_t runNs = 0;
    // utime + stime from /proc/<pid>/stat, in clock ticks.
    std::uint64_t ticks = 0;
    // Times the process went to sleep of its own accord: each one is a wake-up later.
    std::uint64_t voluntarySwitches = 0;
};

std::optional<CpuCount> cpuCount(pid_t pid);
// utime + stime: also readable once the process has ended, until it is reaped.
std::optional<std::uint64_t> cpuTicks(pid_t pid);
// VmHWM: the most resident memory the process has had, in KiB.
std::optional<long> peakResidentKib(pid_t pid);
long ticksPerSecond();
// The state letter of /proc/<pid>/stat (R running, S sleeping, T stopped ...), if it exists.
std::optional<char> processState(pid_t pid);

} // namespace pty
