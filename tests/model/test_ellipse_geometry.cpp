// Setting an ellipse's whole geometry at once must leave exactly what the
// four single setters leave, box included, and count as a change of the
// drawing like each of them; the box is the sampled outline's to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "model/GL_Ellipse.h"
#include "model/GL_Project.h"
#include "model/Geometry.h"

// Each row drives two fresh ellipses, one through the four single setters and one through
// SetGeometry, and compares them with exact equality. A tolerance would hide a box that was worked
// out along a slightly different path.
TEST(EllipseGeometry, AllAtOnceEqualsTheFourSetters)
{
    struct Row {
        Point centre;
        double radiusY, radiusX, tilt;
    };
    // The rows cover an upright ellipse, a quarter turn backwards (-pi/2) at a fractional centre,
    // and a radiusY of zero, where the outline collapses to a line.
    const Row rows[] = {
        {{10, 20}, 3, 7, 0.0},
        {{-4.5, 100.25}, 12.5, 0.75, -1.5707963267948966},
        {{0, 0}, 0, 5, 2.9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tilt);
        GL_Ellipse oneByOne, allAtOnce;
        oneByOne.MoveCentreTo(r.centre.x, r.centre.y);
        oneByOne.SetRadiusY(r.radiusY);
        oneByOne.SetRadiusX(r.radiusX);
        oneByOne.SetTilt(r.tilt);
        allAtOnce.SetGeometry(r.centre, r.radiusY, r.radiusX, r.tilt);
        EXPECT_EQ(allAtOnce.GetCentre().x, oneByOne.GetCentre().x);
        EXPECT_EQ(allAtOnce.GetCentre().y, oneByOne.GetCentre().y);
        EXPECT_EQ(allAtOnce.GetRadiusY(), oneByOne.GetRadiusY());
        EXPECT_EQ(allAtOnce.GetRadiusX(), oneByOne.GetRadiusX());
        EXPECT_EQ(allAtOnce.GetTilt(), oneByOne.GetTilt());
        const BBox a = allAtOnce.GetBox(), b = oneByOne.GetBox();
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y1, b.y1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
    }
}

TEST(EllipseGeometry, AllAtOnceMarksTheDrawing)
{
    GL_Project project("test.svg", 210.0, 297.0);
    // Takes ownership of the layer, so it is freed when the test ends.
    std::unique_ptr<GL_Object> layer(project.GetActiveLayer());
    GL_Ellipse ellipse;
    project.Add(&ellipse);
    // Clears any mark left by Add, so the 1 read below can only come from SetGeometry.
    project.SetModified(0);
    ellipse.SetGeometry(Point{5, 5}, 2, 4, 0.5);
    EXPECT_EQ(project.IsModified(), 1);
    // The ellipse lives on the stack and is destroyed before the layer, so it leaves the layer
    // first and no pointer to it stays behind.
    project.GetActiveLayer()->Remove(&ellipse);
}

namespace {

// The box as the outline sampling defines it: every sample turned with
// RotatePoint. The fast sampling must give these very doubles.
BBox SampledBox(const Point& c, double radiusY, double radiusX, double tilt)
{
    // Starting at the centre cannot widen the box, and with both radii zero the box stays that
    // single point.
    BBox box{c.x, c.y, c.x, c.y};
    // The angle is built by repeated addition, so its rounding error accumulates. Computing it as
    // i * 0.05 could differ in the last bits and break the exact comparison.
    for (double t = 0.0; t < kTwoPi; t += 0.05) {
        const Point p = RotatePoint(Point{c.x + radiusX * std::cos(t), c.y + radiusY * std::sin(t)}, c, tilt);
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
    return box;
}

} // namespace

TEST(EllipseGeometry, BoxIsExactlyTheSampledOutlineBox)
{
    // A fixed seed makes the same 2000 cases come up on every run, so a failure can be repeated.
    uint32_t state = 99;
    auto next = [&state](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits give a fraction from 0 to just below 1. A fraction of 0.5 with the
        // range -7 to 7 yields 0.
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    };
    // Column order is centre x, centre y, radiusY, radiusX, tilt, matching the arguments of
    // SetGeometry.
    std::vector<std::array<double, 5>> cases = {
        {0, 0, 5, 10, 0}, {0, 0, 5, 5, 0.3}, {3, 4, 0, 7, 1.5707963267948966}, {1e4, -1e4, 1e-3, 2e-3, 2.5},
        {50, 60, 0, 0, 0.7}, {10, 10, 8, 3, -1.570796327}, {-7, 2, 1, 40, 3.141592654},
    };
    for (int i = 0; i < 2000; ++i)
        cases.push_back({next(-2000, 2000), next(-2000, 2000), next(0, 300), next(0, 300), next(-7, 7)});
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k[0] << ", " << k[1] << " r " << k[2] << " " << k[3] << " tilt " << k[4]);
        GL_Ellipse ellipse;
        ellipse.SetGeometry(Point{k[0], k[1]}, k[2], k[3], k[4]);
        const BBox expected = SampledBox(Point{k[0], k[1]}, k[2], k[3], k[4]);
        const BBox box = ellipse.GetBox();
        // ASSERT ends the test at the first differing box, so one error does not fill the log with
        // thousands of cases.
        ASSERT_EQ(box.x1, expected.x1);
        ASSERT_EQ(box.y1, expected.y1);
        ASSERT_EQ(box.x2, expected.x2);
        ASSERT_EQ(box.y2, expected.y2);
    }
}
