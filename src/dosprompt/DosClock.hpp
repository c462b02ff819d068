#pragma once

#include <chrono>

namespace dosprompt {

// A moment as the DOS clock keeps it: local date and time to the hundredth of a second.
struct DosDateTime {
    int year = 1980;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int weekday = 2; // 0 Sunday to 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;

    bool operator==(const DosDateTime &) const = default;
};

// The moment in this machine's local time zone.
DosDateTime localDosDateTime(std::chrono::system_clock::time_point when);

} // namespace dosprompt
