/*
 * Splits a system clock time into local calendar fields through the C library, then adds the
 * hundredths, which time_t cannot hold.
 */
#include "dosprompt/DosClock.hpp"

#include <ctime>

namespace dosprompt {

namespace {

constexpr int firstTmYear = 1900;

} // namespace

DosDateTime localDosDateTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    std::tm local{};
    localtime_r(&seconds, &local);
    // Rounding down keeps this remainder from being negative, even before 1970: 12.987 seconds
    // leave 987 ms, so 98 hundredths.
    const auto sinceSecond = when - std::chrono::floor<std::chrono::seconds>(when);
    DosDateTime moment;
    moment.year = local.tm_year + firstTmYear;
    moment.month = local.tm_mon + 1;
    moment.day = local.tm_mday;
    moment.weekday = local.tm_wday;
    moment.hour = local.tm_hour;
    moment.minute = local.tm_min;
    moment.second = local.tm_sec;
    moment.hundredths = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
    return moment;
}

} // namespace dosprompt
