#pragma once

namespace bench {

// What the program is held to, against dialog and on its own.
inline constexpr double idleCpuGoalPercent = 0.1;
inline constexpr double startUpShareOfDialog = 0.45;
inline constexpr double echoGoalBytes = 36;
inline constexpr double latencyGoalMs = 1;
inline constexpr double peakMemoryShareOfDialog = 1;

} // namespace bench
