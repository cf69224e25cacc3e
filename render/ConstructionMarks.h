#pragma once

#include <cstdint>

// Where the marks of a construction line end: besides the guide it paints
// (RenderBuffer::MarkConstructionLine), the render buffer records how far a
// construction line reaches into view in its dirty rectangle. An arm starts
// 2000 pixels out and is pulled back toward its point (by 1 % a step) until
// its end lies at x >= 0 and y >= 0.

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Truncation toward zero, saturated well inside int32 so that dirty-rectangle
// arithmetic (x2 - x1) cannot overflow.
int32_t TruncatePixel(double v);

inline bool InPositiveQuadrant(PixelPoint p) { return p.x >= 0 && p.y >= 0; }

// The first end of an arm: (trunc(dx * length + px), trunc(dy * length + py)).
PixelPoint ArmEnd(double px, double py, double dx, double dy, double length);

// Pulls the arm end 'end' back toward (px, py) along (dx, dy), starting from
// 'length', while it lies outside the positive quadrant. When the point itself
// lies where the pulled-back end can never get into the quadrant, the arm of
// reach 'reach' is clipped to the width x height buffer instead. Answers
// false when the arm misses the buffer altogether (the end then counts for
// nothing). Always ends.
bool PullArmIntoView(double px, double py, double dx, double dy, double length, double reach,
                     int32_t width, int32_t height, PixelPoint& end);
