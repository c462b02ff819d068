/*
 * Checks what a prompt string prints on a DOS machine whose drive, directory and clock are given
 * as plain values, so that the results do not depend on the host. The time and date forms are also
 * tested alone, and one last test covers the step that turns a host clock reading into DOS fields.
 */
#include "dosprompt/PromptExpansion.hpp"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace {

using dosprompt::DosDateTime;
using dosprompt::DosMachine;
using dosprompt::expandPrompt;

TEST(PromptExpansionTest, EveryCodeDosKnows) {
    DosMachine machine;
    // Year, month, day, weekday counted from Sunday as 0, then hour, minute, second and
    // hundredths.
    machine.now = {2026, 12, 23, 3, 14, 5, 9, 42};
    EXPECT_EQ(expandPrompt("$Q$$$T$D$P$V$N$G$L$B$_$E$H", machine),
              "=$14:05:09.42Wed 12-23-2026C:\\MS-DOS Version 6.22C><|\r\n\x1b\b \b");
}

// $$ and $_ are left out, having no lower case.
TEST(PromptExpansionTest, EveryCodeInLowerCaseToo) {
    DosMachine machine;
    machine.now = {2026, 12, 23, 3, 14, 5, 9, 42};
    EXPECT_EQ(expandPrompt("$q$t$d$p$v$n$g$l$b$e$h", machine),
              "=14:05:09.42Wed 12-23-2026C:\\MS-DOS Version 6.22C><|\x1b\b \b");
}

TEST(PromptExpansionTest, UnknownCodesAndALastDollarAreDropped) {
    EXPECT_EQ(expandPrompt("a$Ab$s$+c$", DosMachine{}), "abc");
}

TEST(PromptExpansionTest, PathAndDriveFollowTheMachine) {
    DosMachine machine;
    machine.drive = 'D';
    machine.directory = "\\GAMES";
    EXPECT_EQ(expandPrompt("$p$g $n", machine), "D:\\GAMES> D");
}

struct TimeCase {
    DosDateTime moment;
    const char *time;
    const char *date;
};

class DosClockFormTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(DosClockFormTest, AsDosPrintsThem) {
    EXPECT_EQ(dosprompt::dosTimeText(GetParam().moment), GetParam().time);
    EXPECT_EQ(dosprompt::dosDateText(GetParam().moment), GetParam().date);
}

// The hour is padded with a blank, the other fields with a zero: 9 o'clock gives " 9:00:00.00".
INSTANTIATE_TEST_SUITE_P(
    Moments, DosClockFormTest,
    ::testing::Values(TimeCase{{2026, 12, 23, 3, 14, 5, 9, 42}, "14:05:09.42", "Wed 12-23-2026"},
                      TimeCase{{1994, 6, 1, 3, 9, 0, 0, 0}, " 9:00:00.00", "Wed 06-01-1994"},
                      TimeCase{{2000, 1, 2, 0, 0, 59, 59, 99}, " 0:59:59.99", "Sun 01-02-2000"},
                      TimeCase{{1999, 12, 31, 5, 23, 1, 2, 3}, "23:01:02.03", "Fri 12-31-1999"}));

TEST(DosClockTest, LocalTimeToTheHundredth) {
    using namespace std::chrono;
    // 2026-12-23 14:05:09.427 UTC, read one hour east of it.
    const char *zone = std::getenv("TZ");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string savedZone = zone ? zone : "";
    // POSIX counts zones west of UTC as positive, so -1 is one hour east.
    setenv("TZ", "XYZ-1", 1);
    tzset();
    const system_clock::time_point when =
        sys_days{year{2026} / 12 / 23} + hours{14} + minutes{5} + seconds{9} + milliseconds{427};
    const DosDateTime local = dosprompt::localDosDateTime(when);
    // The zone is put back before the check, for the tests that follow; a variable that was unset
    // is unset again, not left empty.
    if (zone) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // 14 UTC becomes 15, and 427 milliseconds become 42 hundredths: cut off, not rounded.
    EXPECT_EQ(local, (DosDateTime{2026, 12, 23, 3, 15, 5, 9, 42}));
}

} // namespace
