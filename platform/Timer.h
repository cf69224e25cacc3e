// System time for measuring intervals.
//
// GetSysTime reads a clock that only moves forward (it does not follow
// changes of the wall clock), so that differences are never negative. Tests
// put a clock of their own in its place.
#pragma once

#include "platform/Intuition.h"

struct TimeVal {
    ULONG tv_secs;
    ULONG tv_micro;  // 0 ... 999999
};

void GetSysTime(TimeVal* time);
// dest = dest + src / dest = dest - src, carrying the microseconds. A
// difference below zero wraps like unsigned arithmetic.
void AddTime(TimeVal* dest, const TimeVal* src);
void SubTime(TimeVal* dest, const TimeVal* src);

// Replaces the clock (null: the real one again); answers the previous one.
using SysTimeSource = void (*)(TimeVal* time);
SysTimeSource SetSysTimeSource(SysTimeSource source);

// A settable clock for tests: SetManualSysTime installs it at the given
// time, AdvanceManualSysTime moves it on. SetSysTimeSource(nullptr) ends it.
void SetManualSysTime(ULONG seconds, ULONG micros);
void AdvanceManualSysTime(ULONG seconds, ULONG micros);
