/*
 * Checks GL_Circle and GL_Ellipse: boxes, drawing, snapping, scaling, the modified flag and
 * copies. Most ellipse tests build their shape with MakeEllipse, change it once and compare the
 * result with known numbers or with an ellipse built directly in the wanted state. Snapping goes
 * through CatchAt and Find, and the exactness of one-axis scaling through OffOutline. An ellipse's
 * box is sampled from its outline and a little uneven, so several tests check that the centre is
 * held apart from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Project.h"
#include "model/Geometry.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"

#include <agg_bounding_rect.h>
#include "model/SnapQuery.h"

#include "shape_test_support.h"

namespace {

using namespace shape_test;

// The ellipse is returned by value, so a test adds it to a drawing only once it sits in its own
// variable: the drawing is given its address.
GL_Ellipse MakeEllipse(double cx, double cy, double rx, double ry, double tilt) {
    GL_Ellipse e;
    e.MoveCentreTo(cx, cy);
    e.SetRadiusX(rx);
    e.SetRadiusY(ry);
    e.SetTilt(tilt);
    return e;
}

// How far p lies off the outline of e, as the implicit equation's value
// (0 on the outline).
double OffOutline(GL_Ellipse& e, const Point& p) {
    // Turns p back by the tilt about the centre, so that the axes line up, and divides by the
    // radii, which must not be zero. The result is not a distance: for radii 10 and 5 without
    // tilt, (0, 5.5) gives 1.1 squared - 1 = 0.21.
    const Point c = e.GetCentre();
    const Point q = RotatePoint(p, c, -e.GetTilt());
    const double u = (q.x - c.x) / e.GetRadiusX();
    const double v = (q.y - c.y) / e.GetRadiusY();
    return u * u + v * v - 1.0;
}

// A new circle is centred on the origin, so a radius of 5 gives a box from -5 to 5. Moving it to
// (10, 10) keeps the size and gives 5 to 15.
TEST(Circle, RadiusAndMoveKeepTheBoxAroundTheCentre) {
    GL_Circle circle;
    circle.SetRadius(5);
    EXPECT_EQ(circle.GetP1().x, -5.0);
    EXPECT_EQ(circle.GetP2().y, 5.0);
    circle.MoveCentreTo(10, 10);
    EXPECT_EQ(circle.GetP1().x, 5.0);
    EXPECT_EQ(circle.GetP1().y, 5.0);
    EXPECT_EQ(circle.GetP2().x, 15.0);
    EXPECT_EQ(circle.GetP2().y, 15.0);
}

TEST(Circle, OnlyACircleWithWidthDraws) {
    GL_Circle circle;
    RenderBuffer rb(64, 64);
    // A circle with no radius adds nothing to the path, so the same buffer is still empty for the
    // second half of the test.
    circle.DrawContent(&rb);
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
    circle.MoveCentreTo(8, 8);
    circle.SetRadius(4);
    circle.DrawContent(&rb);
    EXPECT_GT(rb.GetPath().total_vertices(), 8u);
}

TEST(Circle, SnapsToItsLineAndItsHandles) {
    GL_Circle circle;
    circle.SetRadius(5);
    // The pointer is 1 mm right of the outline, within the snap radius of 1.25. The nearest
    // outline point and the middle right handle coincide at (5, 0), so both are offered at
    // distance 1, the outline first.
    auto all = CatchAt(circle, 6, 0);
    const SnapCandidate* line = Find(all, SNAPKIND_LINE, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(&all[0], line);
    EXPECT_DOUBLE_EQ(line->x, 5.0);
    EXPECT_NEAR(line->y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(line->distance, 1.0);
    // At its rightmost point a circle reports kHalfPi, while an ellipse reports 0 at the end of
    // its x radius. The angles of the two shapes cannot be compared with each other.
    EXPECT_DOUBLE_EQ(line->angle, kHalfPi);
    const SnapCandidate* handle = Find(all, SNAPKIND_HANDLE, HANDLE_MID_RIGHT);
    ASSERT_NE(handle, nullptr);
    EXPECT_DOUBLE_EQ(handle->distance, 1.0);

    // The centre is 5 mm from the outline, too far to catch it, but exactly on the middle handle.
    all = CatchAt(circle, 0, 0);
    EXPECT_EQ(Find(all, SNAPKIND_LINE, 2), nullptr);
    ASSERT_NE(Find(all, SNAPKIND_HANDLE, HANDLE_MID), nullptr);
    EXPECT_EQ(Find(all, SNAPKIND_HANDLE, HANDLE_MID)->distance, 0.0);
}

TEST(Circle, ResizingOneAxisScalesItEvenly) {
    GL_Circle circle;
    circle.SetRadius(5);
    EXPECT_EQ(circle.NeedsUniformScale(RESIZE_AXES), 1);
    EXPECT_EQ(circle.NeedsUniformScale(RESIZE_PROPORTIONAL), 0);
    // The corner at (5, 5) is 10 from the origin on both axes, so doubling takes it to -5 + 20 =
    // 15. The y value follows although only x was resized.
    Point origin{-5, -5};
    circle.ResizeX(origin, 2);
    EXPECT_EQ(circle.GetP2().x, 15.0);
    EXPECT_EQ(circle.GetP2().y, 15.0);
}

TEST(Ellipse, BoxIsSampledFromTheOutline) {
    struct Row {
        double tilt;
        BBox box;
        double tolerance;
    };
    // Without tilt the numbers fit samples at 1.55, 3.15 and 4.70 rad: 5 sin 1.55 = 4.99892, 10
    // cos 3.15 = -9.99965 and 5 sin 4.70 = -4.99962. Only x2 is exact, since the sample at 0 hits
    // it. The true half width at kPi / 4 is sqrt(62.5) = 7.9057.
    const Row rows[] = {
        {0.0, {-9.99965, -4.99962, 10, 4.99892}, 1e-5},
        {kPi / 4, {-7.904, -7.906, 7.904, 7.905}, 1e-3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tilt);
        GL_Ellipse e = MakeEllipse(0, 0, 10, 5, r.tilt);
        EXPECT_NEAR(e.GetBox().x1, r.box.x1, r.tolerance);
        EXPECT_NEAR(e.GetBox().y1, r.box.y1, r.tolerance);
        EXPECT_NEAR(e.GetBox().x2, r.box.x2, r.tolerance);
        EXPECT_NEAR(e.GetBox().y2, r.box.y2, r.tolerance);
    }
}

// The sampled box is a little lopsided; a centre taken from it would creep
// with every change.
TEST(Ellipse, CentreStaysPutThroughAHundredChanges) {
    GL_Ellipse e = MakeEllipse(30, 40, 10, 5, 0.3);
    const BBox first = e.GetBox();
    for (int i = 0; i < 100; ++i) {
        e.SetRadiusX(10);
        e.SetRadiusY(5);
        e.SetTilt(0.3);
    }
    // The comparisons are exact because the centre has to be a stored value. The middle of a
    // sampled box would be off by a small amount at each change, and the error would add up over
    // the hundred rounds.
    EXPECT_EQ(e.GetCentre().x, 30.0);
    EXPECT_EQ(e.GetCentre().y, 40.0);
    EXPECT_EQ(e.GetBox().x1, first.x1);
    EXPECT_EQ(e.GetBox().y2, first.y2);
    RenderBuffer rb(8, 8);
    // At one pixel per millimetre from the origin, path coordinates can be read as millimetres.
    rb.SetView(0, 0, 1.0);
    e.DrawContent(&rb);
    double x1, y1, x2, y2;
    // The AGG function takes its source by non-const reference because it rewinds it, while
    // GetPath hands out a const path, hence the cast.
    agg::bounding_rect_single(const_cast<agg::path_storage&>(rb.GetPath()), 0, &x1, &y1, &x2, &y2);
    EXPECT_NEAR((x1 + x2) / 2, 30.0, 1.0);
    EXPECT_NEAR((y1 + y2) / 2, 40.0, 1.0);
}

TEST(Ellipse, RotateTurnsTheTiltAndMarksTheProject) {
    TestDrawing drawing;
    GL_Ellipse e = MakeEllipse(0, 0, 10, 5, 0);
    drawing.Add(&e);
    e.Rotate(0.5);
    EXPECT_EQ(e.GetTilt(), 0.5);
    EXPECT_EQ(drawing.Modified(), 1);
    // Turning from 0 by 0.5 must give exactly the box of an ellipse built with that tilt, so the
    // box is sampled again and not turned itself.
    GL_Ellipse f = MakeEllipse(0, 0, 10, 5, 0.5);
    EXPECT_EQ(e.GetBox().x1, f.GetBox().x1);
    EXPECT_EQ(e.GetBox().y2, f.GetBox().y2);
}

TEST(Ellipse, EveryUserVisibleChangeMarksTheProject) {
    using Edit = std::function<void(GL_Ellipse&)>;
    // SetRadiusY gives the value the ellipse already has, so marking does not depend on a real
    // change. The shape is finished before it enters the drawing, which leaves the edit as the
    // only thing that can raise the flag.
    const std::pair<const char*, Edit> edits[] = {
        {"MoveCentreTo", [](GL_Ellipse& e) { e.MoveCentreTo(1, 1); }},
        {"SetRadiusX", [](GL_Ellipse& e) { e.SetRadiusX(2); }},
        {"SetRadiusY", [](GL_Ellipse& e) { e.SetRadiusY(2); }},
        {"SetTilt", [](GL_Ellipse& e) { e.SetTilt(2); }},
        {"ScaleX", [](GL_Ellipse& e) { e.ScaleX(0, 2); }},
        {"ScaleY", [](GL_Ellipse& e) { e.ScaleY(0, 2); }},
        {"Scale", [](GL_Ellipse& e) { Point o{0, 0}; e.Scale(o, 2); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TestDrawing drawing;
        GL_Ellipse e = MakeEllipse(5, 5, 4, 2, 0);
        drawing.Add(&e);
        edit(e);
        EXPECT_EQ(drawing.Modified(), 1);
    }
}

TEST(Ellipse, SnapsToItsOutlineAtTheParameterAngle) {
    GL_Ellipse e = MakeEllipse(0, 0, 10, 5, 0);
    auto all = CatchAt(e, 0, 5.5);
    const SnapCandidate* line = Find(all, SNAPKIND_LINE, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->x, 0.0, 1e-7);
    EXPECT_NEAR(line->y, 5.0, 1e-7);
    EXPECT_NEAR(line->distance, 0.5, 1e-7);
    EXPECT_NEAR(line->angle, kHalfPi, 1e-8);

    // Tilted by a quarter turn, the radius of 10 points along y, so the pointer at (0, 10.5) is
    // half a millimetre beyond its end.
    GL_Ellipse tilted = MakeEllipse(0, 0, 10, 5, kHalfPi);
    all = CatchAt(tilted, 0, 10.5);
    line = Find(all, SNAPKIND_LINE, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->x, 0.0, 1e-6);
    EXPECT_NEAR(line->y, 10.0, 1e-6);
    // The angle is measured from the ellipse's own x radius, not from the drawing's x axis: the
    // end of that radius gives 0 even though it now points along y. An arc's angles, by contrast,
    // include the tilt.
    EXPECT_NEAR(line->angle, 0.0, 1e-6);
}

// With a radius of zero there is no outline to project the pointer on, so no outline candidate may
// appear. Other candidates may still be offered, but must not carry NaN or infinity.
TEST(Ellipse, DegenerateEllipseOffersNoOutlinePoint) {
    for (const auto& [rx, ry] : {std::pair{0.0, 5.0}, std::pair{5.0, 0.0}, std::pair{0.0, 0.0}}) {
        GL_Ellipse e = MakeEllipse(0, 0, rx, ry, 0.2);
        const auto all = CatchAt(e, 0.3, 0.3);
        EXPECT_EQ(Find(all, SNAPKIND_LINE, 2), nullptr);
        for (const SnapCandidate& c : all) {
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        }
    }
}

TEST(EllipseScaling, UniformScaleScalesTheFigure) {
    GL_Ellipse e = MakeEllipse(10, 10, 10, 5, 0.3);
    Point origin{0, 0};
    e.Scale(origin, 2);
    EXPECT_DOUBLE_EQ(e.GetCentre().x, 20.0);
    EXPECT_DOUBLE_EQ(e.GetCentre().y, 20.0);
    EXPECT_DOUBLE_EQ(e.GetRadiusX(), 20.0);
    EXPECT_DOUBLE_EQ(e.GetRadiusY(), 10.0);
    EXPECT_DOUBLE_EQ(e.GetTilt(), 0.3);
    // The scaled ellipse must have the box of one built at the final size, so that the result does
    // not depend on how it was reached.
    GL_Ellipse same = MakeEllipse(20, 20, 20, 10, 0.3);
    EXPECT_DOUBLE_EQ(e.GetBox().x1, same.GetBox().x1);
    EXPECT_DOUBLE_EQ(e.GetBox().y2, same.GetBox().y2);
}

TEST(EllipseScaling, OneAxisOfAnUntiltedEllipseScalesOneRadius) {
    struct Row {
        const char* name;
        double tilt;
        bool alongX;
        double wantRadiusX, wantRadiusY;
    };
    // At a tilt of minus a quarter turn the x radius lies along the drawing's y axis, so ScaleX
    // has to stretch the y radius, from 5 to 10. The tilt in those rows is rounded to nine
    // decimals; it must still count as a quarter turn, and be kept as it is.
    const Row rows[] = {
        {"untilted, x", 0.0, true, 20, 5},
        {"untilted, y", 0.0, false, 10, 10},
        {"as read from a file, x", -1.570796327, true, 10, 10},
        {"as read from a file, y", -1.570796327, false, 20, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GL_Ellipse e = MakeEllipse(10, 10, 10, 5, r.tilt);
        EXPECT_EQ(e.NeedsUniformScale(RESIZE_AXES), 0);
        if (r.alongX)
            e.ScaleX(0, 2);
        else
            e.ScaleY(0, 2);
        EXPECT_DOUBLE_EQ(e.GetRadiusX(), r.wantRadiusX);
        EXPECT_DOUBLE_EQ(e.GetRadiusY(), r.wantRadiusY);
        EXPECT_EQ(e.GetTilt(), r.tilt);
        EXPECT_DOUBLE_EQ(e.GetCentre().x, r.alongX ? 20.0 : 10.0);
        EXPECT_DOUBLE_EQ(e.GetCentre().y, r.alongX ? 10.0 : 20.0);
    }
}

TEST(EllipseScaling, TiltedEllipseAsksForUniformScaling) {
    GL_Ellipse e = MakeEllipse(0, 0, 10, 5, 0.5);
    EXPECT_EQ(e.NeedsUniformScale(RESIZE_AXES), 1);
    EXPECT_EQ(e.NeedsUniformScale(RESIZE_PROPORTIONAL), 0);
    Point origin{0, 0};
    // At a tilt of 0.5 neither radius lies along x, so ResizeX scales both, 10 to 30 and 5 to 15,
    // and keeps the proportions.
    e.ResizeX(origin, 3);
    EXPECT_DOUBLE_EQ(e.GetRadiusX(), 30.0);
    EXPECT_DOUBLE_EQ(e.GetRadiusY(), 15.0);
}

// Whatever reaches ScaleX directly (a group scales its members so) gets the
// exact image: every point of the old outline, mapped, lies on the new one.
TEST(EllipseScaling, OneAxisScaleOfATiltedEllipseGivesTheExactImage) {
    struct Row {
        const char* name;
        double tilt, fx, fy;
    };
    const Row rows[] = {
        {"stretch x", 0.5, 2.0, 1.0},
        {"squeeze y", 1.2, 1.0, 0.25},
        {"mirror x", 0.7, -1.0, 1.0},
        {"untilted mirror", 0.0, -2.0, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const double cx = 3, cy = 4, x0 = -1, y0 = 2;
        GL_Ellipse before = MakeEllipse(cx, cy, 10, 5, r.tilt);
        // Two equal ellipses are needed because scaling works in place: one keeps the old outline,
        // the other becomes its image.
        GL_Ellipse after = MakeEllipse(cx, cy, 10, 5, r.tilt);
        if (r.fx != 1.0)
            after.ScaleX(x0, r.fx);
        if (r.fy != 1.0)
            after.ScaleY(y0, r.fy);
        // Each point is placed on the untilted outline, turned by the tilt and then mapped by hand
        // about x0 and y0. In the first row the centre's x goes from 3 to -1 + 4 * 2 = 7. The new
        // radii and tilt are not compared, only whether the mapped points satisfy the new
        // equation.
        for (double t = 0; t < kTwoPi; t += 0.3) {
            const Point p = RotatePoint({cx + 10 * std::cos(t), cy + 5 * std::sin(t)},
                                        before.GetCentre(), r.tilt);
            const Point mapped{x0 + (p.x - x0) * r.fx, y0 + (p.y - y0) * r.fy};
            EXPECT_NEAR(OffOutline(after, mapped), 0.0, 1e-7) << "t = " << t;
        }
    }
}

TEST(EllipseCopies, CloneAndCopyToCarryTheCentre) {
    GL_Ellipse e = MakeEllipse(7, 8, 3, 2, 0.4);
    std::unique_ptr<GL_Object> clone(e.Clone());
    EXPECT_EQ(clone->GetType(), OBJTYPE_ELLIPSE);
    // The exact comparison tells a copied centre from one worked out from the box, whose middle is
    // slightly off.
    EXPECT_EQ(clone->GetCentre().x, 7.0);
    GL_Ellipse target;
    e.CopyTo(&target);
    EXPECT_EQ(target.GetCentre().y, 8.0);
    EXPECT_EQ(target.GetRadiusX(), 3.0);
    EXPECT_EQ(target.GetTilt(), 0.4);
    EXPECT_EQ(target.GetBox().x1, e.GetBox().x1);
}

} // namespace
