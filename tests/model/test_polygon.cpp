/*
 * Exercises the polygon figure through its public calls: editing the point list, keeping the
 * bounding box and the project's modified state in step, transforming, copying, drawing and
 * offering snap candidates. Most tests fill a polygon with SetPoints, make one call, and compare a
 * PointsOf snapshot with a literal list; the snapping tests pick single candidates out of a
 * CatchAt result with WithId. The last two tests also take in the spline and Bezier figures. Those
 * two install global hooks that record into static members, so they clear the record before each
 * row and unset the hook at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/GL_Bezier.h"
#include "model/GL_Project.h"
#include "model/GL_Polygon.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

#include "shape_test_support.h"

namespace {

using namespace shape_test;

// Matches on kind as well as id because points and sides are both numbered from 1, so an id alone
// is ambiguous. The result points into the given vector and is valid only while that vector lives
// unchanged; keep the CatchAt result in a local first.
const SnapCandidate* WithId(const std::vector<SnapCandidate>& all, int32_t kind, int32_t id) {
    for (const SnapCandidate& c : all)
        if (c.kind == kind && c.id == id)
            return &c;
    return nullptr;
}

// Appends and never clears, so the polygon ends up equal to pts only if it was empty before.
void SetPoints(GL_Polygon& poly, const std::vector<Point>& pts) {
    for (const Point& p : pts)
        poly.AddPoint(p.x, p.y);
}

// Copies the points out by value, so a snapshot doesn't follow later edits of the polygon.
std::vector<Point> PointsOf(const GL_Polygon& poly) {
    std::vector<Point> out;
    for (int32_t i = 0; i < poly.GetPointCount(); ++i)
        out.push_back(poly.GetPoint(i));
    return out;
}

// Compares coordinates exactly, without tolerance. Use it for values that doubles hold exactly;
// results of a rotation need EXPECT_NEAR instead. The size check comes first because the loop
// indexes b by the length of a.
bool SamePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// One insertion attempt. The index is zero-based, and for a refused insertion the expected list
// simply repeats the starting one.
struct InsertCase {
    const char* name;
    std::vector<Point> before;
    int32_t index;
    bool accepted;
    std::vector<Point> after;
};

// An index from 0 up to the count is accepted, and the count itself appends. The empty polygon is
// the one exception: it also takes position 1, which is one past its count of 0, while two points
// refuse position 3.
TEST(PolygonPoints, InsertAtEveryBoundary) {
    const Point a{1, 1}, b{2, 2}, n{9, 9};
    const InsertCase cases[] = {
        {"empty, position 0", {}, 0, true, {n}},
        {"empty, position 1", {}, 1, true, {n}},
        {"empty, position 5", {}, 5, false, {}},
        {"empty, negative", {}, -1, false, {}},
        {"front", {a, b}, 0, true, {n, a, b}},
        {"middle", {a, b}, 1, true, {a, n, b}},
        {"at count appends", {a, b}, 2, true, {a, b, n}},
        {"beyond count", {a, b}, 3, false, {a, b}},
        {"negative", {a, b}, -1, false, {a, b}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        GL_Polygon poly;
        SetPoints(poly, c.before);
        // The answer and the list are checked separately, so a call that reports refusal but still
        // changes the points fails too.
        EXPECT_EQ(poly.InsertPoint(c.index, n.x, n.y), c.accepted);
        EXPECT_TRUE(SamePoints(PointsOf(poly), c.after));
    }
}

struct DeleteCase {
    const char* name;
    std::vector<Point> before;
    int32_t index;
    std::vector<Point> after;
};

// With three points, index 3 is already one past the end. Deleting there, at a negative index or
// from an empty list must leave the points as they were.
TEST(PolygonPoints, DeleteAtEveryBoundary) {
    const Point a{1, 1}, b{2, 2}, c{3, 3};
    const DeleteCase cases[] = {
        {"empty", {}, 0, {}},
        {"first", {a, b, c}, 0, {b, c}},
        {"last", {a, b, c}, 2, {a, b}},
        {"at count", {a, b, c}, 3, {a, b, c}},
        {"negative", {a, b, c}, -1, {a, b, c}},
    };
    for (const DeleteCase& dc : cases) {
        SCOPED_TRACE(dc.name);
        GL_Polygon poly;
        SetPoints(poly, dc.before);
        poly.DeletePoint(dc.index);
        EXPECT_TRUE(SamePoints(PointsOf(poly), dc.after));
    }
}

TEST(PolygonPoints, OutsideTheListReadsTheSentinelAndWritesNothing) {
    GL_Polygon poly;
    SetPoints(poly, {{1, 2}, {3, 4}});
    // Index 2 equals the count and is therefore the first one outside the list.
    for (int32_t i : {2, 3, -1, 1000}) {
        SCOPED_TRACE(i);
        const Point p = poly.GetPoint(i);
        EXPECT_EQ(p.x, -1000000.0);
        EXPECT_EQ(p.y, -100000.0);
        EXPECT_FALSE(poly.SetPoint(i, 7, 7));
    }
    // Compared after the loop, so a refused SetPoint that wrote anywhere would show here. Index 1,
    // the last valid one, is then accepted.
    EXPECT_TRUE(SamePoints(PointsOf(poly), {{1, 2}, {3, 4}}));
    EXPECT_TRUE(poly.SetPoint(1, 7, 8));
    EXPECT_EQ(poly.GetPoint(1).y, 8.0);
}

TEST(PolygonPoints, EmptyPolygonHasNoEndsAndKeepsItsBox) {
    GL_Polygon poly;
    EXPECT_EQ(poly.GetFirstPoint(), nullptr);
    EXPECT_EQ(poly.GetLastPoint(), nullptr);
    poly.SetP1(3, 4);
    poly.SetP2(5, 6);
    // With no points there is nothing to measure, so the update must keep the corners set by hand
    // instead of resetting them.
    poly.UpdateBBox();
    EXPECT_EQ(poly.GetP1().x, 3.0);
    EXPECT_EQ(poly.GetP2().y, 6.0);

    RenderBuffer rb(8, 8);
    poly.DrawContent(&rb);
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
}

TEST(PolygonPoints, BoxFollowsEveryEdit) {
    GL_Polygon poly;
    SetPoints(poly, {{5, 5}, {-1, 8}, {3, -2}});
    EXPECT_EQ(poly.GetP1().x, -1.0);
    EXPECT_EQ(poly.GetP1().y, -2.0);
    EXPECT_EQ(poly.GetP2().x, 5.0);
    EXPECT_EQ(poly.GetP2().y, 8.0);
    poly.SetPoint(1, 0, 0); // the extreme point moves inwards
    EXPECT_EQ(poly.GetP1().x, 0.0);
    EXPECT_EQ(poly.GetP2().y, 5.0);
    // Leaves (0, 0) and (3, -2), so the right edge drops from 5 to 3. The box has to be measured
    // again from the remaining points; merely widening the old one would never shrink it.
    poly.DeletePoint(0);
    EXPECT_EQ(poly.GetP2().x, 3.0);
}

TEST(PolygonPoints, ManyPointsAreKeptWithoutLimitTrouble) {
    GL_Polygon poly;
    // x runs from 0 to 59.9 while y climbs from 0 to 3 in steps of 0.5 and falls back, giving a
    // long sawtooth.
    for (int i = 0; i < 600; ++i)
        poly.AddPoint(i * 0.1, (i % 7) * 0.5);
    EXPECT_EQ(poly.GetPointCount(), 600);
    EXPECT_EQ(poly.GetLastPoint()->x, poly.GetPoint(599).x);
    RenderBuffer rb(64, 64);
    poly.DrawContent(&rb);
    EXPECT_EQ(rb.GetPath().total_vertices(), 600u);
    // Point 300 is at (30, 3) because 300 % 7 is 6, and point 301 is at (30.1, 0). The pointer at
    // (30, 1) lies right beside the steep side between them, deep inside the list.
    EXPECT_FALSE(CatchAt(poly, 30, 1).empty());
}

// Both ways of adding a point obey the limit. The x values count up from 0, so the last accepted
// point puts the right edge at kMaxPoints - 1.
TEST(PolygonPoints, NoMoreThanTheLimitIsKept) {
    GL_Polygon poly;
    for (int32_t i = 0; i < GL_Polygon::kMaxPoints; ++i)
        ASSERT_TRUE(poly.AddPoint(i, 0));
    EXPECT_FALSE(poly.AddPoint(1, 1));
    EXPECT_FALSE(poly.InsertPoint(0, 1, 1));
    EXPECT_EQ(poly.GetPointCount(), GL_Polygon::kMaxPoints);
    EXPECT_EQ(poly.GetP2().x, GL_Polygon::kMaxPoints - 1.0);
}

TEST(PolygonGeometry, EveryUserVisibleChangeMarksTheProject) {
    using Edit = std::function<void(GL_Polygon&)>;
    const std::pair<const char*, Edit> edits[] = {
        {"AddPoint", [](GL_Polygon& p) { p.AddPoint(9, 9); }},
        {"SetPoint", [](GL_Polygon& p) { p.SetPoint(0, 9, 9); }},
        {"DeletePoint", [](GL_Polygon& p) { p.DeletePoint(1); }},
        {"InsertPoint", [](GL_Polygon& p) { p.InsertPoint(1, 9, 9); }},
        {"MoveCentreTo", [](GL_Polygon& p) { p.MoveCentreTo(20, 20); }},
        {"SetClosed", [](GL_Polygon& p) { p.SetClosed(1); }},
        {"ScaleX", [](GL_Polygon& p) { p.ScaleX(0, 2); }},
        {"ScaleY", [](GL_Polygon& p) { p.ScaleY(0, 2); }},
        {"Scale", [](GL_Polygon& p) { Point o{0, 0}; p.Scale(o, 2); }},
        {"Rotate", [](GL_Polygon& p) { p.Rotate(0.3); }},
        {"Reverse", [](GL_Polygon& p) { p.Reverse(); }},
    };
    // Each edit gets a new drawing, so a mark left by one row cannot satisfy the next. The points
    // are set before the polygon joins the drawing, which leaves the edit as the only change made
    // inside it.
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TestDrawing drawing;
        GL_Polygon poly;
        SetPoints(poly, {{0, 0}, {4, 0}, {4, 3}});
        drawing.Add(&poly);
        edit(poly);
        EXPECT_EQ(drawing.Modified(), 1);
    }
}

// With two points, 2 and 5 are out of range for setting and deleting, and 4 is beyond the append
// position 2. This also shows that adding a figure to the test drawing doesn't itself count as a
// modification.
TEST(PolygonGeometry, RefusedEditsLeaveTheProjectAlone) {
    TestDrawing drawing;
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {4, 0}});
    drawing.Add(&poly);
    poly.SetPoint(2, 1, 1);
    poly.DeletePoint(5);
    poly.InsertPoint(4, 1, 1);
    EXPECT_EQ(drawing.Modified(), 0);
}

TEST(PolygonGeometry, ScaleXMapsAboutItsOrigin) {
    GL_Polygon poly;
    SetPoints(poly, {{12, 3}, {11, 5}});
    // Each x becomes 10 + (x - 10) * 2, so 12 goes to 14 and 11 goes to 12. The y values stay, and
    // the box follows the new points.
    poly.ScaleX(10, 2);
    EXPECT_EQ(poly.GetPoint(0).x, 14.0);
    EXPECT_EQ(poly.GetPoint(0).y, 3.0);
    EXPECT_EQ(poly.GetPoint(1).x, 12.0);
    EXPECT_EQ(poly.GetP1().x, 12.0);
    EXPECT_EQ(poly.GetP2().x, 14.0);
    EXPECT_EQ(poly.GetP2().y, 5.0);
}

TEST(PolygonGeometry, RotateTurnsAllPointsAboutTheOldCentre) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {2, 0}, {2, 2}});
    // The centre is (1, 1), and a quarter turn takes the offset (-1, -1) to (1, -1), so (0, 0)
    // lands on (2, 0). The centre must be fixed before the first point moves: measured again after
    // that step it would be (2, 1), and the second point would turn about the wrong place.
    poly.Rotate(kHalfPi);
    const Point expected[] = {{2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(poly.GetPoint(i).x, expected[i].x, 1e-8);
        EXPECT_NEAR(poly.GetPoint(i).y, expected[i].y, 1e-8);
    }
}

TEST(PolygonGeometry, ReverseKeepsTheBox) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {1, 0}, {1, 1}});
    // Held by value, so it keeps the box as it was before the reversal.
    const BBox before = poly.GetBox();
    EXPECT_EQ(poly.Reverse(), 1);
    EXPECT_TRUE(SamePoints(PointsOf(poly), {{1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(poly.GetBox().x1, before.x1);
    EXPECT_EQ(poly.GetBox().y2, before.y2);
}

TEST(PolygonGeometry, MoveCentreToShiftsEveryPoint) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {4, 2}});
    // The centre starts at (2, 1), so every point shifts by (8, 9).
    poly.MoveCentreTo(10, 10);
    EXPECT_TRUE(SamePoints(PointsOf(poly), {{8, 9}, {12, 11}}));
    EXPECT_EQ(poly.GetCentre().x, 10.0);
}

TEST(PolygonCopies, CloneIsIndependentAndCopyToCarriesOnlyThePoints) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {4, 2}});
    poly.SetClosed(1);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<GL_Object> clone(poly.Clone());
    auto* copy = static_cast<GL_Polygon*>(clone.get());
    EXPECT_EQ(copy->GetType(), OBJTYPE_POLYGON);
    EXPECT_EQ(copy->IsClosed(), 1);
    poly.SetPoint(0, 7, 7);
    EXPECT_EQ(copy->GetPoint(0).x, 0.0);

    GL_Polygon target;
    SetPoints(target, {{100, 100}});
    // The target's former point (100, 100) must disappear, its own open state must survive, and
    // its box must be measured from the new points: the right edge is 7, not 100.
    poly.CopyTo(&target);
    EXPECT_TRUE(SamePoints(PointsOf(target), PointsOf(poly)));
    EXPECT_EQ(target.IsClosed(), 0);
    EXPECT_EQ(target.GetP2().x, 7.0);
}

// A single point leaves the path empty even when the figure is closed. Two points give 3 entries
// and three give 4.
TEST(PolygonDrawing, OnlyTwoOrMorePointsDraw) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        GL_Polygon poly;
        for (int i = 0; i < n; ++i)
            poly.AddPoint(i, i);
        poly.SetClosed(1);
        RenderBuffer rb(16, 16);
        poly.DrawContent(&rb);
        // A closed figure ends with one close command after its points.
        EXPECT_EQ(rb.GetPath().total_vertices(), n < 2 ? 0u : static_cast<unsigned>(n + 1));
    }
}

// A closed right triangle small enough that the pointer near its corner is
// within reach of all three sides.
class ClosedTriangle : public ::testing::Test {
protected:
    void SetUp() override {
        SetPoints(tri, {{0, 0}, {1, 0}, {0, 1}});
        tri.SetClosed(1);
    }
    // A missing side yields all bits set instead of 0, so it can't pass for a side that was
    // offered without flags.
    uint32_t SideFlags(const std::vector<SnapCandidate>& all, int32_t id) {
        const SnapCandidate* c = WithId(all, SNAPKIND_LINE, id);
        return c ? c->flags : 0xffffffffu;
    }
    GL_Polygon tri;
};

// Ids are one-based, and side n starts at point n. The pointer is 0.3 from both legs and about
// 0.28 from the sloping side, so all three are in reach at once.
TEST_F(ClosedTriangle, OffersThreeSidesTheLastClosingTheFigure) {
    const auto all = CatchAt(tri, 0.3, 0.3);
    const auto sides = OfKind(all, SNAPKIND_LINE);
    ASSERT_EQ(sides.size(), 3u);
    EXPECT_EQ(sides[0].id, 1);
    EXPECT_EQ(sides[1].id, 2);
    EXPECT_EQ(sides[2].id, 3);
    // The closing side runs from the last point to the first: x = 0.
    EXPECT_NEAR(sides[2].x, 0.0, 1e-12);
    EXPECT_NEAR(sides[2].y, 0.3, 1e-12);
    EXPECT_NEAR(sides[2].angle, kHalfPi, 1e-9); // from the last point towards the first
    // Points of a closed figure carry no open-end flags.
    for (const SnapCandidate& p : OfKind(all, SNAPKIND_POINT))
        EXPECT_EQ(p.flags, 0u);
}

// A side is flagged when it shares an end point with the side already caught. Neighbours wrap
// round in a closed figure, so side 3 touches both 2 and 1. In a triangle that means the other two
// sides are flagged and the caught one is not.
TEST_F(ClosedTriangle, SidesNextToTheCaughtOneJoinIt) {
    struct Row {
        const char* name;
        int32_t kind;
        int32_t id;
        bool ownCatch;
        bool joins1, joins2, joins3;
    };
    const Row rows[] = {
        {"closing side caught", SNAPKIND_LINE, 3, true, true, true, false},
        {"first side caught", SNAPKIND_LINE, 1, true, false, true, true},
        {"middle side caught", SNAPKIND_LINE, 2, true, true, false, true},
        {"a point caught", SNAPKIND_POINT, 2, true, false, false, false},
        {"another figure's side", SNAPKIND_LINE, 3, false, false, false, false},
    };
    GL_Polygon other;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SnapCandidate current;
        current.kind = r.kind;
        current.id = r.id;
        // The last row keeps the id of a real side but names another owner, so matching by id
        // alone would wrongly flag sides 1 and 2.
        current.owner = r.ownCatch ? static_cast<GL_Object*>(&tri) : &other;
        const auto all = CatchAt(tri, 0.3, 0.3, &current);
        EXPECT_EQ(SideFlags(all, 1), r.joins1 ? CANDFLAG_JOINS_CATCH : 0u);
        EXPECT_EQ(SideFlags(all, 2), r.joins2 ? CANDFLAG_JOINS_CATCH : 0u);
        EXPECT_EQ(SideFlags(all, 3), r.joins3 ? CANDFLAG_JOINS_CATCH : 0u);
    }
}

TEST(PolygonSnapping, OpenFigureHasNoClosingSideAndFlagsItsEnds) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {1, 0}, {0, 1}});
    SnapCandidate current;
    current.kind = SNAPKIND_LINE;
    current.id = 2;
    current.owner = &poly;
    const auto all = CatchAt(poly, 0.3, 0.3, &current);
    // Without closing there is no side from point 3 back to point 1. Side 1 is still flagged,
    // since it meets the caught side 2 at point 2.
    EXPECT_EQ(WithId(all, SNAPKIND_LINE, 3), nullptr);
    ASSERT_NE(WithId(all, SNAPKIND_LINE, 1), nullptr);
    EXPECT_EQ(WithId(all, SNAPKIND_LINE, 1)->flags, CANDFLAG_JOINS_CATCH);
    EXPECT_EQ(WithId(all, SNAPKIND_POINT, 1)->flags, CANDFLAG_OPEN_START);
    EXPECT_EQ(WithId(all, SNAPKIND_POINT, 2)->flags, 0u);
    EXPECT_EQ(WithId(all, SNAPKIND_POINT, 3)->flags, CANDFLAG_OPEN_END);
}

// A sloping side accepts up to twice the snap radius, so a pointer that far
// outside the box still catches it; beyond that only handles could be near.
TEST(PolygonSnapping, SlopingSideReachesTwiceTheRadiusBeyondTheBox) {
    GL_Polygon poly;
    SetPoints(poly, {{0, 0}, {10, 10}});
    // The nearest spot on the side is its end (0, 0), which gives sqrt(1.5² + 1.5²) = sqrt(4.5),
    // about 2.12. At (-1.8, 1.8) the distance is about 2.55, already out of reach.
    const auto near = CatchAt(poly, -1.5, 1.5);
    const SnapCandidate* side = WithId(near, SNAPKIND_LINE, 1);
    ASSERT_NE(side, nullptr);
    EXPECT_NEAR(side->distance, std::sqrt(4.5), 1e-12);
    EXPECT_TRUE(CatchAt(poly, -1.8, 1.8).empty());
}

// The only point is both first and last, so it carries both end flags. Points must come ahead of
// the handles in the result, and all nine handles are offered although the box has no extent.
TEST(PolygonSnapping, OnePointIsCaughtWithBothOpenFlagsBeforeTheHandles) {
    GL_Polygon poly;
    poly.AddPoint(5, 5);
    const auto all = CatchAt(poly, 5.5, 5);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].kind, SNAPKIND_POINT);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_DOUBLE_EQ(all[0].distance, 0.5);
    EXPECT_EQ(all[0].flags, CANDFLAG_OPEN_START | CANDFLAG_OPEN_END);
    EXPECT_EQ(OfKind(all, SNAPKIND_HANDLE).size(), 9u);
    EXPECT_EQ(all.back().kind, SNAPKIND_HANDLE);
}

// The hook is installed as a plain function pointer without any state of its own, so the crosses
// have to be collected in a static vector.
struct Overlay {
    static std::vector<std::pair<int32_t, int32_t>> crosses;
    static void Cross(Object*, int32_t x, int32_t y) { crosses.push_back({x, y}); }
};
std::vector<std::pair<int32_t, int32_t>> Overlay::crosses;

TEST(PolygonHandles, CrossAtEveryPointOfPolygonsAndSplinesFourOfBeziers) {
    SetOverlayHooks(&Overlay::Cross, nullptr);
    RenderBuffer view(8, 8); // 4 pixels per millimetre
    GL_Polygon poly;
    GL_Spline spline;
    GL_Bezier bezier;
    for (GL_Polygon* p : {&poly, static_cast<GL_Polygon*>(&spline), static_cast<GL_Polygon*>(&bezier)})
        SetPoints(*p, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
    // All three figures hold five points, but the Bezier shows handles for only four of them.
    const std::pair<GL_Polygon*, size_t> rows[] = {{&poly, 5}, {&spline, 5}, {&bezier, 4}};
    for (const auto& [obj, crosses] : rows) {
        Overlay::crosses.clear();
        obj->DrawHandles(nullptr, &view);
        ASSERT_EQ(Overlay::crosses.size(), crosses);
        // The second point (3, 4) in millimetres becomes pixel (12, 16) at 4 pixels per
        // millimetre.
        EXPECT_EQ(Overlay::crosses[1], std::make_pair(12, 16));
    }
    SetOverlayHooks(nullptr, nullptr);
}

// Records what the hook was asked for. The returned tool is just the address of the static kind, a
// recognisable pointer that is compared here and never dereferenced.
struct EditorProbe {
    static int32_t kind;
    static GL_Object* object;
    static ObjectTool* Hook(int32_t k, GL_Object* obj) {
        kind = k;
        object = obj;
        return reinterpret_cast<ObjectTool*>(&kind);
    }
};
int32_t EditorProbe::kind = -1;
GL_Object* EditorProbe::object = nullptr;

TEST(PolygonEditors, EachFigureAsksForItsOwnEditor) {
    SetEditToolHook(&EditorProbe::Hook);
    GL_Polygon poly;
    GL_Spline spline;
    GL_Bezier bezier;
    GL_RegPoly regpoly;
    const std::pair<GL_Object*, int32_t> rows[] = {
        {&poly, EDITOR_POLYGON}, {&spline, EDITOR_POLYGON}, {&bezier, EDITOR_BEZIER},
        {&regpoly, EDITOR_PLAIN}};
    for (const auto& [obj, kind] : rows) {
        // Polygon and spline expect the same editor kind, so without this reset the spline row
        // could pass on the value left by the polygon row.
        EditorProbe::kind = -1;
        // The figure must hand back exactly the pointer the hook returned.
        EXPECT_EQ(obj->GetEditTool(), reinterpret_cast<ObjectTool*>(&EditorProbe::kind));
        EXPECT_EQ(EditorProbe::kind, kind);
        EXPECT_EQ(EditorProbe::object, obj);
    }
    // The hook is global and would otherwise stay installed for tests that run later.
    SetEditToolHook(nullptr);
}

} // namespace
