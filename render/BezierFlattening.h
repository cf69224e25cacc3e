#pragma once

#include <cstddef>
#include <vector>

#include "core/Point.h"

// A Bezier curve is drawn as a polyline of points evenly spaced in t. How
// many depends on the curve's size in pixels: enough that the polyline stays
// within kBezierFlatTolerance pixels of the curve, and never more than
// kBezierFlatPoints, so that a curve small on screen costs a few points and
// none costs more than a hundred.
constexpr unsigned kBezierFlatPoints = 100;
constexpr double kBezierFlatTolerance = 0.25;

// The point at t of the Bezier curve with n control points (de Casteljau).
// Up to kBezierStackPoints control points work on the stack; longer curves
// (no drawing object makes them) use the heap.
constexpr unsigned kBezierStackPoints = 64;
Point BezierCurvePoint(const Point* ctrl, unsigned n, double t);

// The number of points (first and last included, at least 2) the curve with
// n control points in pixels is flattened to; 1 for n below 2.
unsigned BezierFlatPointCount(const Point* ctrl, unsigned n);

// out[0] = ctrl[0]; out[i] = the curve at t = i / (count - 1) for the points
// between (at t = i / 100 for a curve of kBezierFlatPoints points);
// out[count - 1] = ctrl[n - 1], with count = BezierFlatPointCount (ctrl, n),
// at least 2, which it answers. n must be at least 1.
unsigned FlattenBezierTo(const Point* ctrl, unsigned n, Point out[kBezierFlatPoints]);
