/*
 * Checks GL_Arc through its public calls: derived points and boxes, angle range, turning, scaling,
 * snapping, handles, drawing and copying. Circular cases come from MakeArc; tilted or elliptic
 * ones set their fields by hand. A test acts on the arc and reads the result back from its
 * getters, from the candidates that CatchAt collects, from recorded overlay calls or from the path
 * in a RenderBuffer. Tests of the modified flag put the arc in a TestDrawing first, which clears
 * the flag that adding sets. Angles are in radians, and positions in millimetres until a
 * RenderBuffer turns them into pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "model/GL_Arc.h"
#include "model/GL_Project.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

#include "shape_test_support.h"

namespace {

using namespace shape_test;

// A circular arc of radius r about (cx, cy), derived once the direction is set.
std::unique_ptr<GL_Arc> MakeArc(double start, double end, int32_t dir, double r = 10,
                                double cx = 0, double cy = 0) {
    // The direction goes in last because the arc derives no points or box until it has one. With
    // all other fields already set, that one call leaves a complete arc.
    auto arc = std::make_unique<GL_Arc>();
    arc->SetArcCentre(cx, cy);
    arc->SetRadiusY(r);
    arc->SetRadiusX(r);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    arc->SetDirection(dir);
    return arc;
}

// The tolerance is absolute, in millimetres, and applies to each coordinate on its own. Callers
// loosen it where sampling or repeated arithmetic adds more rounding.
void ExpectPoint(const Point& got, double x, double y, double tolerance = 1e-7) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
}

// Angles given to PointAt are directions in the drawing, with the tilt already counted in. Tilted
// by a quarter turn, the radius of 20 points along y, so kHalfPi gives (5, 5 + 20) and kPi gives
// (5 - 10, 5). Measured from the tilted axis instead, kHalfPi would give (-5, 5).
TEST(ArcGeometry, PointAtOnATiltedEllipse) {
    GL_Arc arc;
    arc.SetArcCentre(5, 5);
    arc.SetRadiusX(20);
    arc.SetRadiusY(10);
    arc.SetTilt(kHalfPi);
    ExpectPoint(arc.PointAt(kHalfPi), 5, 25);
    ExpectPoint(arc.PointAt(kPi), -5, 5);
    // (5, 40) lies 35 from the centre, well off the outline. AngleOf uses just the direction, so
    // the point need not be on the arc.
    EXPECT_NEAR(arc.AngleOf(5, 40), kHalfPi, 1e-9);
}

// The box encloses points sampled along the arc, not the exact extremes. For the increasing
// quarter the last sample falls at 1.55 rad, short of kHalfPi, which gives x1 = 10 cos 1.55 =
// 0.20795 and y2 = 10 sin 1.55 = 9.99784.
TEST(ArcGeometry, BoxIsSampledAlongTheArc) {
    struct Row {
        const char* name;
        double start, end;
        int32_t dir;
        BBox box;
        double tolerance;
    };
    // The direction decides which way round the arc runs between the same two angles. From 5.5
    // increasing to 0.5 it passes zero, so x2 is the full radius while x1 = 10 cos 5.5 = 7.0867;
    // 0.5 decreasing to 5.5 covers the same piece. The three-quarter arc touches all four
    // extremes, each only as closely as a sample happens to fall, hence its wide tolerance.
    const Row rows[] = {
        // The end point itself lies only within a sampling step of the box.
        {"quarter, increasing", 0, kHalfPi, ARCDIR_INCREASING, {0.20795, 0, 10, 9.99784}, 1e-4},
        {"three quarters, decreasing", 0, kHalfPi, ARCDIR_DECREASING, {-10, -10, 10, 10}, 0.02},
        {"through zero, increasing", 5.5, 0.5, ARCDIR_INCREASING, {7.0867, -7.0554, 10, 4.7943},
         1e-3},
        {"through zero, decreasing", 0.5, 5.5, ARCDIR_DECREASING, {7.0867, -7.0554, 10, 4.7943},
         1e-3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto arc = MakeArc(r.start, r.end, r.dir);
        EXPECT_NEAR(arc->GetBox().x1, r.box.x1, r.tolerance);
        EXPECT_NEAR(arc->GetBox().y1, r.box.y1, r.tolerance);
        EXPECT_NEAR(arc->GetBox().x2, r.box.x2, r.tolerance);
        EXPECT_NEAR(arc->GetBox().y2, r.box.y2, r.tolerance);
    }
    // The end points are exact even though the box is sampled: the end is at y = 10 while the box
    // stops at 9.99784. Code must not assume that the box contains both ends.
    auto quarter = MakeArc(0, kHalfPi, ARCDIR_INCREASING);
    ExpectPoint(quarter->GetStartPoint(), 10, 0);
    ExpectPoint(quarter->GetEndPoint(), 0, 10);
}

// Without a direction SetStartPoint stores the point as given, so x stays 20 rather than being
// pulled in to the radius of 10, and the box stays at zero. This lets the fields be set in any
// order while the arc is being built.
TEST(ArcGeometry, NothingIsDerivedBeforeADirectionIsSet) {
    GL_Arc arc;
    arc.SetArcCentre(0, 0);
    arc.SetRadiusX(10);
    arc.SetRadiusY(10);
    arc.SetStartPoint(20, 0); // off the circle
    EXPECT_EQ(arc.GetStartPoint().x, 20.0);
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_EQ(arc.GetBox().x2, 0.0);

    arc.SetDirection(ARCDIR_INCREASING);
    // With a direction set, only the bearing of the given point counts. (0, 20) lies straight
    // along y, so the start angle becomes kHalfPi and the start point is put on the circle at (0,
    // 10).
    arc.SetStartPoint(0, 20);
    ExpectPoint(arc.GetStartPoint(), 0, 10);
    EXPECT_NEAR(arc.GetStartAngle(), kHalfPi, 1e-8);
}

// Angles are kept in the closed range from 0 to kTwoPi. A full turn is not folded to 0, or an arc
// from 0 to kTwoPi would lose its sweep. 100 keeps 100 - 15 turns = 5.752, and -100 becomes 0.531,
// one turn being added because std::fmod keeps the sign of its first argument.
TEST(ArcGeometry, AnglesStayWithinOneTurn) {
    struct Row {
        const char* name;
        double given;
        double kept;
    };
    const Row rows[] = {
        {"negative", -0.5, kTwoPi - 0.5},
        {"many turns", 100.0, std::fmod(100.0, kTwoPi)},
        {"many turns back", -100.0, kTwoPi + std::fmod(-100.0, kTwoPi)},
        {"a full turn", kTwoPi, kTwoPi},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.0},
        {"infinite", std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The end angle begins at 1, so reading 0 back after NaN or infinity shows that such input
        // is replaced by 0 and not merely ignored.
        auto arc = MakeArc(0, 1, ARCDIR_INCREASING);
        arc->SetStartAngle(r.given);
        arc->SetEndAngle(r.given);
        EXPECT_NEAR(arc->GetStartAngle(), r.kept, 1e-12);
        EXPECT_NEAR(arc->GetEndAngle(), r.kept, 1e-12);
    }
}

TEST(ArcGeometry, TurningOftenKeepsTheAnglesInRange) {
    auto arc = MakeArc(5.5, 0.5, ARCDIR_INCREASING, 10, 3, 4);
    for (int i = 0; i < 50; ++i) {
        // Each turn adds 1 rad to both angles, which soon pass a full turn and have to be folded
        // back. The ASSERT checks end the test at the first turn that leaves the range.
        arc->Rotate(1.0);
        ASSERT_GE(arc->GetStartAngle(), 0.0);
        ASSERT_LE(arc->GetStartAngle(), kTwoPi);
        ASSERT_GE(arc->GetEndAngle(), 0.0);
        ASSERT_LE(arc->GetEndAngle(), kTwoPi);
    }
    // The tilt, unlike the two angles, is not folded into one turn: fifty turns of 1 rad read back
    // as 50.
    EXPECT_NEAR(arc->GetTilt(), 50.0, 1e-9);
    // Still the same 1-radian arc of the same circle.
    const Point s = arc->GetStartPoint(), e = arc->GetEndPoint();
    // The sweep through zero is 0.5 + kTwoPi - 5.5 = 1.2832 rad, so the chord is 20 sin 0.6416,
    // about 11.97. The chord does not depend on where the arc has been turned to, which makes it a
    // measure of the sweep alone.
    EXPECT_NEAR(std::hypot(s.x - e.x, s.y - e.y), 2 * 10 * std::sin((0.5 + kTwoPi - 5.5) / 2), 1e-6);
}

// If both ends were turned by 1 and folded separately, 0 and kTwoPi would both become 1 and the
// circle would shrink to nothing. Rotate has to keep the two angles a full turn apart, in either
// direction.
TEST(ArcGeometry, AWholeTurnStaysWholeWhenTurned) {
    for (int32_t direction : {ARCDIR_INCREASING, ARCDIR_DECREASING}) {
        SCOPED_TRACE(direction);
        // A decreasing whole turn starts at kTwoPi and ends at 0; given the other way round, the
        // angles would not describe a full sweep in that direction.
        auto arc = direction == ARCDIR_INCREASING ? MakeArc(0, kTwoPi, direction, 10, 3, 4)
                                                  : MakeArc(kTwoPi, 0, direction, 10, 3, 4);
        const BBox before = arc->GetBox();
        arc->Rotate(1.0);
        EXPECT_NEAR(std::fabs(arc->GetEndAngle() - arc->GetStartAngle()), kTwoPi, 1e-12);
        const BBox after = arc->GetBox();
        EXPECT_NEAR(after.x2 - after.x1, before.x2 - before.x1, 0.1) << "a circle turned is the same circle";
        EXPECT_NEAR(after.y2 - after.y1, before.y2 - before.y1, 0.1);
    }
}

// The pivot is the middle of the sampled box, about (5.10, 5.00), and not the arc's own centre at
// (0, 0). Half a turn about c carries the arc centre to 2c. The angles and the tilt all grow by
// the same kPi, since the angles count the tilt in.
TEST(ArcGeometry, RotateTurnsTheCentreAboutTheBoxCentre) {
    auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING);
    const Point c = arc->GetCentre();
    arc->Rotate(kPi);
    ExpectPoint(arc->GetArcCentre(), 2 * c.x, 2 * c.y, 1e-6);
    EXPECT_NEAR(arc->GetStartAngle(), kPi, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), kPi + kHalfPi, 1e-12);
    EXPECT_NEAR(arc->GetTilt(), kPi, 1e-12);
}

TEST(ArcGeometry, ReverseSwapsEndsAndTurnsTheDirection) {
    // An arc without a direction does not stay that way: Reverse gives it the increasing one. The
    // other two directions swap.
    const std::pair<int32_t, int32_t> rows[] = {{ARCDIR_NONE, ARCDIR_INCREASING},
                                                {ARCDIR_INCREASING, ARCDIR_DECREASING},
                                                {ARCDIR_DECREASING, ARCDIR_INCREASING}};
    for (const auto& [before, after] : rows) {
        SCOPED_TRACE(before);
        TestDrawing drawing;
        auto arc = MakeArc(0.5, 2.0, before);
        drawing.Add(arc.get());
        const BBox box = arc->GetBox();
        const Point s = arc->GetStartPoint(), e = arc->GetEndPoint();
        EXPECT_EQ(arc->Reverse(), 1);
        EXPECT_EQ(arc->GetDirection(), after);
        EXPECT_EQ(arc->GetStartAngle(), 2.0);
        EXPECT_EQ(arc->GetEndAngle(), 0.5);
        // The ends are compared without a tolerance: the new start has to be the old end to the
        // last bit, so reversing cannot make an arc drift.
        EXPECT_EQ(arc->GetStartPoint().x, e.x);
        EXPECT_EQ(arc->GetEndPoint().y, s.y);
        EXPECT_EQ(arc->GetBox().x1, box.x1);
        EXPECT_EQ(drawing.Modified(), 1);
    }
}

// Turning a point into an angle on an ellipse scales by the radii, so a zero radius needs a case
// of its own. Such an arc must still give finite angles, box and candidates, and offers no outline
// candidate since it has no outline to catch.
TEST(ArcGeometry, ZeroRadiusNeverDividesByZero) {
    const std::pair<double, double> radii[] = {{0, 10}, {10, 0}, {0, 0}};
    for (const auto& [rx, ry] : radii) {
        GL_Arc arc;
        arc.SetRadiusX(rx);
        arc.SetRadiusY(ry);
        arc.SetDirection(ARCDIR_INCREASING);
        arc.SetStartPoint(3, 4);
        arc.SetEndPoint(-3, 4);
        EXPECT_TRUE(std::isfinite(arc.AngleOf(3, 4)));
        EXPECT_TRUE(std::isfinite(arc.GetBox().x1) && std::isfinite(arc.GetBox().y2));
        const auto all = CatchAt(arc, 0.1, 0.1);
        EXPECT_EQ(Find(all, SNAPKIND_LINE, 2), nullptr);
        for (const SnapCandidate& c : all)
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.distance));
    }
}

TEST(ArcGeometry, MovingShiftsTheCentreByTheBoxCentresOffset) {
    TestDrawing drawing;
    auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING);
    drawing.Add(arc.get());
    // GetCentre is the middle of the box, which for a quarter arc differs from GetArcCentre.
    // MoveCentreTo therefore has to shift the arc centre by the same offset, from (0, 0) to (7,
    // -3), and not set it to the given point.
    const Point before = arc->GetCentre();
    arc->MoveCentreTo(before.x + 7, before.y - 3);
    ExpectPoint(arc->GetArcCentre(), 7, -3);
    ExpectPoint(arc->GetCentre(), before.x + 7, before.y - 3);
    EXPECT_EQ(drawing.Modified(), 1);
}

TEST(ArcGeometry, SettersMarkTheProject) {
    using Edit = std::function<void(GL_Arc&)>;
    // The end angle row sets 1, which the arc already has, so a setter marks the project even when
    // the value does not change.
    const std::pair<const char*, Edit> edits[] = {
        {"centre", [](GL_Arc& a) { a.SetArcCentre(1, 1); }},
        {"radius y", [](GL_Arc& a) { a.SetRadiusY(3); }},
        {"radius x", [](GL_Arc& a) { a.SetRadiusX(3); }},
        {"tilt", [](GL_Arc& a) { a.SetTilt(1); }},
        {"start angle", [](GL_Arc& a) { a.SetStartAngle(1); }},
        {"end angle", [](GL_Arc& a) { a.SetEndAngle(1); }},
        {"start point", [](GL_Arc& a) { a.SetStartPoint(1, 2); }},
        {"end point", [](GL_Arc& a) { a.SetEndPoint(1, 2); }},
        {"direction", [](GL_Arc& a) { a.SetDirection(ARCDIR_DECREASING); }},
        {"closure", [](GL_Arc& a) { a.SetClosure(ARCCLOSE_PIE); }},
        {"scale", [](GL_Arc& a) { Point o{0, 0}; a.Scale(o, 2); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // Each edit gets a drawing and an arc of its own, because a flag raised by one row would
        // hide a missing mark in the next.
        TestDrawing drawing;
        auto arc = MakeArc(0, 1, ARCDIR_INCREASING);
        drawing.Add(arc.get());
        edit(*arc);
        EXPECT_EQ(drawing.Modified(), 1);
    }
}

// Scaling by 2 about (0, 0) doubles both the distance of the centre from the origin and the radii,
// and leaves the angles alone. The box is sampled anew, so it equals that of an arc built at the
// larger size.
TEST(ArcScaling, UniformScaleScalesTheFigureAndKeepsTheAngles) {
    auto arc = MakeArc(0.3, 2.0, ARCDIR_INCREASING, 10, 5, 5);
    EXPECT_EQ(arc->NeedsUniformScale(RESIZE_AXES), 1);
    EXPECT_EQ(arc->NeedsUniformScale(RESIZE_PROPORTIONAL), 0);
    const Point s = arc->GetStartPoint();
    Point origin{0, 0};
    arc->Scale(origin, 2);
    ExpectPoint(arc->GetArcCentre(), 10, 10);
    EXPECT_EQ(arc->GetRadiusX(), 20.0);
    EXPECT_EQ(arc->GetRadiusY(), 20.0);
    EXPECT_EQ(arc->GetStartAngle(), 0.3);
    EXPECT_EQ(arc->GetEndAngle(), 2.0);
    ExpectPoint(arc->GetStartPoint(), 2 * s.x, 2 * s.y, 1e-9);
    // The box is the sampled box of the bigger arc, not a scaled old box.
    auto same = MakeArc(0.3, 2.0, ARCDIR_INCREASING, 20, 10, 10);
    EXPECT_DOUBLE_EQ(arc->GetBox().x1, same->GetBox().x1);
    EXPECT_DOUBLE_EQ(arc->GetBox().y2, same->GetBox().y2);

    // A resize along one axis scales it evenly.
    arc->ResizeY(origin, 0.5);
    // ResizeY asks for y alone, yet the x radius drops from 20 to 10 as well, because an arc
    // reports that it needs uniform scaling. ScaleX and ScaleY, called directly, do act on one
    // axis.
    EXPECT_EQ(arc->GetRadiusX(), 10.0);
}

// Mirroring at x = 0 takes the start to (-10, 0) and leaves the end at (0, 10). The short way
// between them now runs from kPi down to kHalfPi; with the old direction the arc would cover the
// other three quarters.
TEST(ArcScaling, MirroringTurnsTheDirection) {
    auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING);
    arc->ScaleX(0, -1);
    EXPECT_EQ(arc->GetDirection(), ARCDIR_DECREASING);
    ExpectPoint(arc->GetStartPoint(), -10, 0);
    ExpectPoint(arc->GetEndPoint(), 0, 10);
    EXPECT_NEAR(arc->GetBox().x1, -10, 1e-9);
    EXPECT_LT(arc->GetBox().x2, 1e-6);
    EXPECT_NEAR(arc->GetBox().y1, 0, 1e-7);
    // The probe lies 10.5 from the centre on the diagonal, half a millimetre off the outline and
    // within the snap radius of 1.25. The mirrored side must catch it, the side the arc has left
    // must not.
    const double r = 10.5 / std::sqrt(2.0);
    EXPECT_NE(Find(CatchAt(*arc, -r, r), SNAPKIND_LINE, 2), nullptr);
    EXPECT_EQ(Find(CatchAt(*arc, r, r), SNAPKIND_LINE, 2), nullptr);
}

// A group scales its members along one axis directly; a tilted elliptic arc
// must then become the exact image of itself.
TEST(ArcScaling, OneAxisScaleOfATiltedArcGivesTheExactImage) {
    GL_Arc arc;
    arc.SetArcCentre(3, 4);
    arc.SetRadiusX(10);
    arc.SetRadiusY(4);
    arc.SetTilt(0.6);
    arc.SetStartAngle(1.0);
    arc.SetEndAngle(2.5);
    arc.SetDirection(ARCDIR_INCREASING);
    auto map = [](const Point& p) { return Point{1 + (p.x - 1) * 2.5, p.y}; };
    // The expected images are taken before ScaleX, which changes the arc in place. 1.75 is the
    // middle of the sweep from 1.0 to 2.5, and 4.0 lies on the same ellipse but beyond the arc's
    // end.
    const Point start = map(arc.GetStartPoint());
    const Point end = map(arc.GetEndPoint());
    const Point middle = map(arc.PointAt(1.75));
    const Point outside = map(arc.PointAt(4.0));
    arc.ScaleX(1, 2.5);
    // Up to the rounding of the program's angle constants.
    ExpectPoint(arc.GetStartPoint(), start.x, start.y, 1e-7);
    ExpectPoint(arc.GetEndPoint(), end.x, end.y, 1e-7);
    // Going from point to angle and back returns the same point only if it lies on the new
    // outline, so this checks radii, tilt and centre together.
    ExpectPoint(arc.PointAt(arc.AngleOf(middle.x, middle.y)), middle.x, middle.y, 1e-7);
    const auto atMiddle = CatchAt(arc, middle.x + 0.01, middle.y + 0.01);
    EXPECT_NE(Find(atMiddle, SNAPKIND_LINE, 2), nullptr);
    // This pointer is just as close to the full ellipse, so it can be turned down only by the
    // sweep, not by distance.
    const auto atOutside = CatchAt(arc, outside.x + 0.01, outside.y + 0.01);
    EXPECT_EQ(Find(atOutside, SNAPKIND_LINE, 2), nullptr);
}

TEST(ArcSnapping, LineOnlyAlongTheArcAndBothEndPoints) {
    auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING);
    // (d, d) is 10.5 from the centre, so the nearest outline point is 10 / sqrt 2 on each axis,
    // 0.5 away. The outline candidate comes first in the list and the handles come last.
    const double d = 10.5 / std::sqrt(2.0);
    auto all = CatchAt(*arc, d, d);
    const SnapCandidate* line = Find(all, SNAPKIND_LINE, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(&all[0], line);
    ExpectPoint({line->x, line->y}, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(line->distance, 0.5, 1e-9);
    EXPECT_NEAR(line->angle, kPi / 4, 1e-9);

    // Half a millimetre off the full circle but at angle kPi, outside the quarter, so no outline
    // candidate is offered.
    EXPECT_EQ(Find(CatchAt(*arc, -10.5, 0), SNAPKIND_LINE, 2), nullptr);

    // Assigning to the vector replaces what Find pointed into, so earlier candidate pointers must
    // not be used from here on.
    all = CatchAt(*arc, 10.3, 0);
    const SnapCandidate* start = Find(all, SNAPKIND_POINT, 1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->flags, CANDFLAG_OPEN_START);
    EXPECT_NEAR(start->distance, 0.3, 1e-9);

    all = CatchAt(*arc, 0, 9.8);
    const SnapCandidate* end = Find(all, SNAPKIND_POINT, 2);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->flags, CANDFLAG_OPEN_END);
    EXPECT_EQ(all.back().kind, SNAPKIND_HANDLE);
}

// Records overlay calls in place of drawing them. The functions are static so that they can be
// passed as plain function pointers, and they share one static list. A cross leaves two numbers
// and a guide line four, so the length of an entry tells them apart and the list keeps their
// order.
struct Overlay {
    static std::vector<std::vector<int32_t>> calls;
    static void Cross(Object*, int32_t x, int32_t y) { calls.push_back({x, y}); }
    static void Guide(Object*, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        calls.push_back({x1, y1, x2, y2});
    }
};
std::vector<std::vector<int32_t>> Overlay::calls;

TEST(ArcHandles, CrossesAtStartEndAndCentreThenTheGuideLine) {
    // The hooks are global and the list outlives the test, so the list is cleared first and the
    // hooks are taken out again at the end. Otherwise later drawing would still be recorded here.
    SetOverlayHooks(&Overlay::Cross, &Overlay::Guide);
    Overlay::calls.clear();
    auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING, 10, 20, 20);
    RenderBuffer view(8, 8); // 4 pixels per millimetre
    arc->DrawHandles(nullptr, &view);
    // The end point comes from a cosine that need not be exactly zero, so its pixel could fall on
    // either side of 80. It is converted with the same calls instead of being written as a number;
    // the start (30, 20) and the centre (20, 20) give 120, 80 and 80, 80.
    const int32_t ex = view.ToPixelX(arc->GetEndPoint().x);
    const int32_t ey = view.ToPixelY(arc->GetEndPoint().y);
    const std::vector<std::vector<int32_t>> expected = {
        {120, 80}, {ex, ey}, {80, 80}, {80, 80, ex, ey}};
    EXPECT_EQ(Overlay::calls, expected);
    SetOverlayHooks(nullptr, nullptr);
    EXPECT_EQ(arc->GetFirstPoint()->x, arc->GetStartPoint().x);
    EXPECT_EQ(arc->GetLastPoint()->y, arc->GetEndPoint().y);
}

// An open arc ends its path at the end point, a chord only adds a closing command, and a pie first
// adds a line to the centre and then closes.
TEST(ArcDrawing, ClosureEndsTheOutline) {
    struct Row {
        int32_t closure;
        bool closed;
        bool throughCentre;
    };
    for (const Row r : {Row{ARCCLOSE_OPEN, false, false}, Row{ARCCLOSE_CHORD, true, false},
                        Row{ARCCLOSE_PIE, true, true}}) {
        SCOPED_TRACE(r.closure);
        auto arc = MakeArc(0, kHalfPi, ARCDIR_INCREASING, 10, 20, 20);
        arc->SetClosure(r.closure);
        RenderBuffer rb(8, 8);
        arc->DrawContent(&rb);
        const agg::path_storage& path = rb.GetPath();
        ASSERT_GT(path.total_vertices(), 2u);
        double x, y;
        // A closing command takes up a vertex of its own at the end of the path. The last real
        // point of a closed outline is therefore one place earlier, which the check on the vertex
        // count above keeps in range.
        const unsigned last = path.total_vertices() - 1;
        EXPECT_EQ(agg::is_close(path.vertex(last, &x, &y)), r.closed);
        const unsigned lastPoint = r.closed ? last - 1 : last;
        path.vertex(lastPoint, &x, &y);
        if (r.throughCentre) {
            EXPECT_EQ(x, 80.0);
            EXPECT_EQ(y, 80.0);
        } else {
            EXPECT_NEAR(x, 80.0, 1.0); // the end point (20, 30)
            EXPECT_NEAR(y, 120.0, 1.0);
        }
    }
}

// The radius, centre, angles and tilt all have different values, so a field that is left out or
// mixed up shows. The end point and the box are derived values and must match the source exactly.
TEST(ArcCopies, CloneAndCopyToCarryEveryField) {
    auto arc = MakeArc(0.5, 2.0, ARCDIR_DECREASING, 7, 1, 2);
    arc->SetClosure(ARCCLOSE_CHORD);
    arc->SetTilt(0.25);
    std::unique_ptr<GL_Object> clone(arc->Clone());
    EXPECT_EQ(clone->GetType(), OBJTYPE_ARC);
    GL_Arc target;
    arc->CopyTo(&target);
    EXPECT_EQ(target.GetDirection(), ARCDIR_DECREASING);
    EXPECT_EQ(target.GetClosure(), ARCCLOSE_CHORD);
    EXPECT_EQ(target.GetTilt(), 0.25);
    EXPECT_EQ(target.GetStartAngle(), 0.5);
    EXPECT_EQ(target.GetArcCentre().y, 2.0);
    EXPECT_EQ(target.GetEndPoint().x, arc->GetEndPoint().x);
    EXPECT_EQ(target.GetBox().x2, arc->GetBox().x2);
    auto* copy = static_cast<GL_Arc*>(clone.get());
    EXPECT_EQ(copy->GetRadiusX(), 7.0);
}

} // namespace
