// Shapes skip the costly part of a snap when the pointer is out of reach of
// their outline. The cut must lie beyond everything that can still be
// caught: pointers just inside the snap radius off the outline's farthest
// points are caught, pointers just outside it are not.
#include <gtest/gtest.h>

#include <vector>

#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kSnapRadius = 1.25; // 5 pixels at 4 pixels per millimetre

bool CatchesLine(GL_Object& shape, double x, double y)
{
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = 4.0;
    engine.Snap(&event);
    event.x = x;
    event.y = y;
    shape.Catch(&event, &engine, nullptr);
    for (uint32_t i = 0; i < engine.GetCount(); ++i)
        if (engine.GetCandidates()[i].kind == SNAPKIND_LINE)
            return true;
    return false;
}

struct Probe {
    const char* where;
    double x, y;
    bool caught;
};

void ExpectProbes(GL_Object& shape, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_EQ(CatchesLine(shape, p.x, p.y), p.caught);
    }
}

} // namespace

TEST(CatchReach, CircleOutlineIsCaughtUpToTheRadiusInEveryDirection)
{
    GL_Circle circle;
    circle.MoveCentreTo(50, 50);
    circle.SetRadius(10);
    const double in = 10 + 0.99 * kSnapRadius, out = 10 + 1.01 * kSnapRadius;
    ExpectProbes(circle, {{"right, inside", 50 + in, 50, true}, {"right, outside", 50 + out, 50, false},
                          {"top, inside", 50, 50 - in, true}, {"top, outside", 50, 50 - out, false},
                          {"diagonal, inside", 50 + in * 0.7071067811865476, 50 + in * 0.7071067811865476, true}});
}

TEST(CatchReach, EllipseOutlineIsCaughtUpToTheRadiusAtItsFarthestPoints)
{
    GL_Ellipse ellipse;
    ellipse.SetGeometry(Point{50, 50}, 4, 10, 0.0); // radius 10 along x, 4 along y
    const double in = 0.99 * kSnapRadius, out = 1.01 * kSnapRadius;
    ExpectProbes(ellipse, {{"end of the long axis, inside", 60 + in, 50, true},
                           {"end of the long axis, outside", 60 + out, 50, false},
                           {"end of the short axis, inside", 50, 54 + in, true},
                           {"end of the short axis, outside", 50, 54 + out, false}});
    GL_Ellipse upright;
    upright.SetGeometry(Point{50, 50}, 4, 10, 1.5707963267948966); // long axis along y
    ExpectProbes(upright, {{"turned long axis, inside", 50, 60 + in, true},
                           {"turned long axis, outside", 50, 60 + out, false}});
}

TEST(CatchReach, RectangleSidesAreCaughtUpToTheRadiusOffTheBox)
{
    GL_Rectangle rectangle;
    rectangle.SetCorner1(40, 40);
    rectangle.SetCorner2(60, 55);
    const double in = 0.99 * kSnapRadius, out = 1.01 * kSnapRadius;
    ExpectProbes(rectangle, {{"left, inside", 40 - in, 47, true}, {"left, outside", 40 - out, 47, false},
                             {"bottom, inside", 50, 55 + in, true}, {"bottom, outside", 50, 55 + out, false},
                             {"right, inside", 60 + in, 41, true}, {"top, outside", 45, 40 - out, false}});
}
