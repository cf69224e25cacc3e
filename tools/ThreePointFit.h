#pragma once

#include "core/Point.h"

// The centre of the circle through three points, as the crossing of two
// perpendicular bisectors. The chords are chosen by the points' y
// coordinates so that a single shared y never makes a chord horizontal.
// Answers false, leaving centre alone, when the points give no finite centre
// (all on one line, or two of them the same).
bool CircleThroughPoints(const Point& first, const Point& second, const Point& third, Point& centre);
