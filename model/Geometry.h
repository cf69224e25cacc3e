#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/GradientVector.h"
#include "core/Point.h"

// Free geometry helpers on points, angles, segments and Bezier curves, in
// drawing coordinates (mm, y downwards) with angles in radians.
//
// Non-finite numbers: these functions are total. They never crash and never
// loop on NaN or infinity (every loop counts with integers), but they do not
// refuse such numbers either; a NaN in gives a NaN out. The one place where
// non-finite numbers are refused is the boundary where numbers enter the
// program: the SVG reader checks what it reads with IsFinite/AllFinite
// before it makes geometry of it, and the panels read their fields the same
// way. Everything inside the model may then assume finite numbers.

// The angle constants, with the precision the drawing files were made with.
constexpr double kHalfPi = 1.570796327;
constexpr double kPi = 3.141592654;
constexpr double kThreeHalfPi = 4.712388981;
constexpr double kTwoPi = 6.283185308;

// The number of points a Bezier curve is flattened into for drawing.
constexpr int32_t kFlattenedBezierPoints = 100;

// One cubic segment: start, first control point, second control point, end.
struct BezierSegment {
    Point start;
    Point control1;
    Point control2;
    Point end;
};

inline bool IsFinite(double v)
{
    return std::isfinite(v);
}

inline bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

inline bool IsFinite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Angle of the vector (dx, dy) in [0, 2π); (0, 0) gives 0.
double VectorAngle(double dx, double dy);

double MinDouble(double a, double b);
double MaxDouble(double a, double b);
int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);

// Signed sweep from one angle to another: direction 2 sweeps through
// increasing angles (result in [0, 2π]), direction 1 through decreasing ones
// (result in [−2π, 0]); any other direction gives 0.
double SweepAngle(int32_t direction, double from, double to);

// 1 when b lies on the way from a to c through increasing angles (wrapping
// at 2π), 2 when it lies on the way through decreasing ones.
int32_t AngleOrder(double a, double b, double c);

// The distance of p and q when it is below the tolerance, else −1.
double PointDistanceWithin(const Point& p, const Point& q, double tolerance);

// The distance of p from the segment a–b when p is near it, else −1. foot
// receives the nearest point of the segment only on a hit. Sloping segments
// accept up to twice the tolerance.
double SegmentDistanceWithin(const Point& p, const Point& a, const Point& b, Point& foot, double tolerance);

// p turned about centre; a positive angle turns from the x axis towards the
// y axis (clockwise on screen).
Point RotatePoint(const Point& p, const Point& centre, double angle);

// Foot of the perpendicular from p onto the line through a and b (it may lie
// outside the segment).
Point PerpendicularFoot(const Point& a, const Point& b, const Point& p);

// The point at t of the Bezier curve of n control points (de Casteljau).
// Allocates nothing for curves of up to kBezierStackPoints points.
constexpr int32_t kBezierStackPoints = 500;
Point BezierPoint(const Point* ctrl, int32_t n, double t);

// The curve as exactly kFlattenedBezierPoints points, from the first control
// point to the last. out only grows when its capacity is too small, so a
// reused vector costs no allocation. Answers the number of points.
int32_t FlattenBezier(const Point* ctrl, int32_t n, std::vector<Point>& out);

// Distance of p from the curve, sampled at 999 inner points (the end points
// are not sampled), when a sample lies closer than the tolerance; nearest
// receives that sample. Answers −1 when no sample was that close.
double BezierDistanceWithin(const Point* ctrl, int32_t n, const Point& p, Point& nearest, double tolerance);

// The gradient line in direction angle through the centre of a box of the
// given size, normalised so that its smaller side is 1, from edge to edge.
GradientVector GradientVectorForAngle(double angle, double width, double height);

// The cubic segment from p1 to p2 of a smooth curve through a point sequence;
// at the ends of an open curve the caller passes the end point itself for the
// missing neighbour.
void SplineSegmentToBezier(const Point& previous, const Point& p1, const Point& p2, const Point& next,
                           BezierSegment& out);

// Answers its argument; kept for callers that want a plain integer hook.
int32_t IdentityInt(int32_t value);

// The directions of the four edges p0→p1, p1→p2, p2→p3, p3→p0 of a
// quadrilateral (VectorAngle of each). Answers 0.
int32_t QuadrilateralEdgeAngles(const Point corners[4], double angles[4]);

// The centre form of an SVG elliptical arc.
struct SvgArcCentreForm {
    double cx = 0.0;
    double cy = 0.0;
    double rx = 0.0; // radii, corrected upwards when too small for the end points
    double ry = 0.0;
    double startAngle = 0.0; // radians, of the start point on the unit circle of the arc
    double sweep = 0.0;      // radians, signed; positive with the sweep flag set
};

struct SvgArcCentreFormF {
    float cx = 0.0f;
    float cy = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    float startAngle = 0.0f;
    float sweep = 0.0f;
};

// Endpoint-to-centre conversion of an SVG 1.1 elliptical arc (implementation
// notes F.6.5, radii corrected as F.6.6). The rotation is in degrees. Answers
// false, leaving out untouched, when the arc is no ellipse: a zero radius
// (SVG draws a straight line) or coinciding end points (SVG draws nothing).
bool SvgArcToCentre(double x1, double y1, double x2, double y2, double rx, double ry, double rotationDegrees,
                    bool largeArc, bool sweep, SvgArcCentreForm& out);

// The same in single precision.
bool SvgArcToCentreF(float x1, float y1, float x2, float y2, float rx, float ry, float rotationDegrees,
                     bool largeArc, bool sweep, SvgArcCentreFormF& out);
