#include "platform/Timer.h"

#include <ctime>

namespace {

constexpr ULONG microsPerSecond = 1000000;

void ReadMonotonicClock(TimeVal* time)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    time->tv_secs = ULONG(now.tv_sec);
    time->tv_micro = ULONG(now.tv_nsec / 1000);
}

SysTimeSource currentSource = &ReadMonotonicClock;
TimeVal manualTime{0, 0};

void ReadManualClock(TimeVal* time)
{
    *time = manualTime;
}

} // namespace

void GetSysTime(TimeVal* time)
{
    currentSource(time);
}

void AddTime(TimeVal* dest, const TimeVal* src)
{
    // Two parts below 1000000 add up to at most 1999998, so a single carry is enough.
    ULONG micro = dest->tv_micro + src->tv_micro;
    ULONG carry = 0;
    if (micro >= microsPerSecond) {
        micro -= microsPerSecond;
        carry = 1;
    }
    dest->tv_micro = micro;
    dest->tv_secs = dest->tv_secs + src->tv_secs + carry;
}

void SubTime(TimeVal* dest, const TimeVal* src)
{
    ULONG borrow = 0;
    if (dest->tv_micro < src->tv_micro) {
        // 2.1 s minus 0.3 s: 100000 + 1000000 - 300000 leaves 800000, and the borrow makes it 1.8
        // s.
        dest->tv_micro = dest->tv_micro + microsPerSecond - src->tv_micro;
        borrow = 1;
    } else {
        dest->tv_micro -= src->tv_micro;
    }
    dest->tv_secs = dest->tv_secs - src->tv_secs - borrow;
}

SysTimeSource SetSysTimeSource(SysTimeSource source)
{
    SysTimeSource previous = currentSource;
    currentSource = source ? source : &ReadMonotonicClock;
    return previous;
}

void SetManualSysTime(ULONG seconds, ULONG micros)
{
    manualTime = TimeVal{seconds + micros / microsPerSecond, micros % microsPerSecond};
    currentSource = &ReadManualClock;
}

void AdvanceManualSysTime(ULONG seconds, ULONG micros)
{
    // AddTime carries one second at most, so larger micros are split first: 2500000 becomes 2 s
    // and 500000.
    const TimeVal step{seconds + micros / microsPerSecond, micros % microsPerSecond};
    AddTime(&manualTime, &step);
}
