// The one spline cutter that drawing, snapping and the SVG writer share:
// which segments, in which order, numbered how, and running which way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/SplineSegments.h"

namespace {

std::vector<Point> Points(unsigned n)
{
    std::vector<Point> p;
    for (unsigned i = 0; i < n; ++i) p.push_back(Point{double(10 * i), double((i * 7) % 5)});
    return p;
}

// "number:from>to" per segment, with from/to the indices of the points the
// segment runs between in the outline's direction.
std::string Describe(const std::vector<Point>& p, bool closed)
{
    auto index = [&](const Point& q) {
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].x == q.x && p[i].y == q.y) return int(i);
        return -1;
    };
    std::string out;
    ForEachSplineSegment(p.data(), unsigned(p.size()), closed, [&](const SplineSegment& s, int32_t number, bool reversed) {
        const SplineSegment run = reversed ? ReverseSplineSegment(s) : s;
        out += std::to_string(number) + ":" + std::to_string(index(run.start)) + ">" + std::to_string(index(run.end)) + " ";
    });
    return out;
}

} // namespace

TEST(SplineSegments, OrderNumbersAndDirections)
{
    struct Case {
        unsigned n;
        bool closed;
        const char* expected;
        unsigned count;
    };
    const Case cases[] = {
        {2, false, "", 0},
        {3, false, "1:0>1 2:1>2 ", 2},
        {3, true, "1:0>1 2:1>2 ", 2},
        {4, false, "1:0>1 2:1>2 3:2>3 ", 3},
        {4, true, "1:0>1 2:1>2 3:2>3 4:3>0 ", 4},
        {5, false, "1:0>1 2:1>2 3:2>3 4:3>4 ", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Points(c.n), c.closed), c.expected) << c.n << (c.closed ? " closed" : " open");
        EXPECT_EQ(SplineSegmentCount(c.n, c.closed), c.count);
    }
}

TEST(SplineSegments, OpenEndsAreBuiltFromTheEndPointItself)
{
    // The last open segment is computed from the far end (previous = p(n-1)),
    // so its tangent at the end follows the chord p(n-3) -> p(n-1).
    const std::vector<Point> p = {{0, 0}, {10, 0}, {20, 10}, {30, 0}};
    std::vector<SplineSegment> built;
    std::vector<bool> reversedFlags;
    ForEachSplineSegment(p.data(), 4, false, [&](const SplineSegment& s, int32_t, bool reversed) {
        built.push_back(s);
        reversedFlags.push_back(reversed);
    });
    ASSERT_EQ(built.size(), 3u);
    EXPECT_TRUE(reversedFlags[2]);
    const SplineSegment expected = MakeSplineSegment(p[3], p[3], p[2], p[1]);
    EXPECT_EQ(built[2].control1.x, expected.control1.x);
    EXPECT_EQ(built[2].control2.y, expected.control2.y);
}

TEST(SplineSegments, ControlPointsLieHalfTheChordAway)
{
    const SplineSegment s = MakeSplineSegment({0, 0}, {0, 0}, {10, 0}, {20, 0});
    EXPECT_DOUBLE_EQ(s.control1.x, 5);
    EXPECT_DOUBLE_EQ(s.control1.y, 0);
    EXPECT_DOUBLE_EQ(s.control2.x, 5);
    EXPECT_DOUBLE_EQ(s.control2.y, 0);
    // Tangent at p1 parallel to previous -> p2, at p2 to p1 -> next.
    const SplineSegment bent = MakeSplineSegment({0, -10}, {0, 0}, {0, 10}, {10, 10});
    EXPECT_NEAR(bent.control1.x, 0, 1e-6); // the axis angles are the 10-digit constants
    EXPECT_NEAR(bent.control1.y, 5, 1e-6);
    EXPECT_NEAR(bent.control2.x, -5 * std::cos(0.785398163), 1e-6);
    EXPECT_NEAR(bent.control2.y, 10 - 5 * std::sin(0.785398163), 1e-6);
}

TEST(SplineSegments, OnlySegmentsThatMayReachAPointAreWorkedOut)
{
    // A long wave; the pointer near one of its segments.
    std::vector<Point> p;
    for (unsigned i = 0; i < 10000; ++i) p.push_back(Point{2.0 * i, (i % 2) * 3.0});
    for (const Point pointer : {Point{10001.0, 1.0}, Point{-3.0, 0.0}, Point{5000.0, 40.0}}) {
        const double reach = 1.5;
        std::vector<int32_t> near;
        ForEachSplineSegmentWhere(
            p.data(), unsigned(p.size()), true,
            [&](const Point& a, const Point& b) { return SplineSegmentMayReach(a, b, pointer, reach); },
            [&](const SplineSegment&, int32_t number, bool) { near.push_back(number); });
        // Those around the pointer, and the closing one, which spans the wave.
        EXPECT_LE(near.size(), 8u) << pointer.x;
        // Every segment whose curve comes within reach is among them.
        ForEachSplineSegment(p.data(), unsigned(p.size()), true, [&](const SplineSegment& s, int32_t number, bool) {
            const Point ctrl[4] = {s.start, s.control1, s.control2, s.end};
            for (int k = 0; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                const double x = u * u * u * ctrl[0].x + 3 * u * u * t * ctrl[1].x + 3 * u * t * t * ctrl[2].x +
                                 t * t * t * ctrl[3].x;
                const double y = u * u * u * ctrl[0].y + 3 * u * u * t * ctrl[1].y + 3 * u * t * t * ctrl[2].y +
                                 t * t * t * ctrl[3].y;
                if (std::hypot(x - pointer.x, y - pointer.y) <= reach) {
                    EXPECT_NE(std::find(near.begin(), near.end(), number), near.end()) << "segment " << number;
                    break;
                }
            }
        });
    }
}
