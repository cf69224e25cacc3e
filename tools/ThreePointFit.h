#pragma once

#include <cstdint>

#include "core/Point.h"

// Catalog id of what the three-point tools tell the user when a third point
// makes no circle with the other two.
constexpr int32_t CATALOG_POINTS_IN_LINE = 177;

// The centre of the circle through three points, as the crossing of two
// perpendicular bisectors. The chords are chosen by the points' y
// coordinates so that a single shared y never makes a chord horizontal.
// Answers false, leaving centre alone, when the points give no finite centre
// (all on one line, or two of them the same).
bool CircleThroughPoints(const Point& first, const Point& second, const Point& third, Point& centre);
