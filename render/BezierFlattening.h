#pragma once

#include <cstddef>
#include <vector>

#include "core/Point.h"

// Every Bezier curve is drawn as a polyline of exactly this many points,
// whatever its size, so that a curve costs the same at every zoom.
constexpr unsigned kBezierFlatPoints = 100;

// The point at t of the Bezier curve with n control points (de Casteljau).
// Up to kBezierStackPoints control points work on the stack; longer curves
// (no drawing object makes them) use the heap.
constexpr unsigned kBezierStackPoints = 64;
Point BezierCurvePoint(const Point* ctrl, unsigned n, double t);

// out[0] = ctrl[0]; out[i] = the curve at t = i / 100 for i = 1 .. 98;
// out[99] = ctrl[n - 1]. n must be at least 1.
void FlattenBezierTo(const Point* ctrl, unsigned n, Point out[kBezierFlatPoints]);
