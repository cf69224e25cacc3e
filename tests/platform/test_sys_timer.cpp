/*
 * Checks that times held as seconds and microseconds carry and borrow correctly, and that a clock
 * set by hand replaces the system's until the source is reset.
 */
#include "platform/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(SysTimer, SubTimeAndAddTimeCarryMicroseconds)
{
    struct Case {
        TimeVal a, b, difference;
    };
    // The second row borrows: 100000 - 200000 microseconds takes one second, leaving 6 s 900000;
    // adding b back gives 1100000, which carries to 10 s 100000.
    const Case cases[] = {
        {{10, 500000}, {3, 200000}, {7, 300000}},
        {{10, 100000}, {3, 200000}, {6, 900000}},
        {{5, 0}, {5, 0}, {0, 0}},
        {{5, 999999}, {0, 999999}, {5, 0}},
    };
    for (const Case& c : cases) {
        TimeVal dest = c.a;
        SubTime(&dest, &c.b);
        EXPECT_EQ(dest.tv_secs, c.difference.tv_secs);
        EXPECT_EQ(dest.tv_micro, c.difference.tv_micro);
        AddTime(&dest, &c.b);
        EXPECT_EQ(dest.tv_secs, c.a.tv_secs);
        EXPECT_EQ(dest.tv_micro, c.a.tv_micro);
    }
}

TEST(SysTimer, ManualClockReplacesTheSystemClock)
{
    SetManualSysTime(100, 250000);
    TimeVal now{};
    GetSysTime(&now);
    EXPECT_EQ(now.tv_secs, 100u);
    EXPECT_EQ(now.tv_micro, 250000u);
    // 250000 + 800000 is 1050000 microseconds, so a second must carry although zero seconds are
    // added.
    AdvanceManualSysTime(0, 800000);
    GetSysTime(&now);
    EXPECT_EQ(now.tv_secs, 101u);
    EXPECT_EQ(now.tv_micro, 50000u);

    // A null source ends the manual clock, which would otherwise stay set for later tests in the
    // process.
    SetSysTimeSource(nullptr);
    TimeVal a{}, b{};
    GetSysTime(&a);
    GetSysTime(&b);
    // The real clock never goes back.
    EXPECT_TRUE(b.tv_secs > a.tv_secs || (b.tv_secs == a.tv_secs && b.tv_micro >= a.tv_micro));
    EXPECT_LT(a.tv_micro, 1000000u);
}

} // namespace
