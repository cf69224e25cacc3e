/*
 * Checks the rectangle object, which is stored as two opposite corners plus an angle, with the
 * other two corners and the bounding box derived from them. The tests follow that data through the
 * setters, scaling, rotation, copying, drawing, snapping and saving. Two distinctions run through
 * them: setters change the shape without marking the project modified while moves, scales and
 * rotations do mark it, and snapping works on the bounding box rather than on the turned outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "model/GL_Filler.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/Geometry.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

// Absolute tolerance in mm for coordinates that have passed through sines and cosines.
constexpr double kTol = 1e-7;

// The angle goes in first because SetAngle does not refresh the box, whereas setting the corners
// afterwards does. In the reverse order the box would still be that of the unturned rectangle.
void MakeRectangle(GL_Rectangle& r, double x1, double y1, double x2, double y2, double angle = 0.0)
{
    r.SetAngle(angle);
    r.SetCorner1(x1, y1);
    r.SetCorner2(x2, y2);
}

void ExpectPoint(Point p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
}

void ExpectBox(GL_Object& o, double x1, double y1, double x2, double y2)
{
    const BBox& b = o.GetBox();
    EXPECT_NEAR(b.x1, x1, kTol);
    EXPECT_NEAR(b.y1, y1, kTol);
    EXPECT_NEAR(b.x2, x2, kTol);
    EXPECT_NEAR(b.y2, y2, kTol);
}

// The outline as the renderer receives it, in whole pixels at scale 4.
std::vector<std::pair<int, int>> OutlinePixels(GL_Rectangle& r, RenderBuffer& rb)
{
    r.DrawContent(&rb);
    std::vector<std::pair<int, int>> out;
    // Rewinding and stepping through the vertices moves the path's internal read position, which a
    // const path does not allow, hence the cast. Commands that are not vertices, such as closing
    // the polygon, are passed over below.
    agg::path_storage& path = const_cast<agg::path_storage&>(rb.GetPath());
    path.rewind(0);
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = path.vertex(&x, &y))) {
        if (agg::is_vertex(cmd))
            out.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    return out;
}

} // namespace

TEST(Rectangle, AxisParallelCornersAndBox)
{
    GL_Rectangle r;
    EXPECT_EQ(r.GetType(), OBJTYPE_RECTANGLE);
    MakeRectangle(r, 0, 0, 10, 5);
    ExpectBox(r, 0, 0, 10, 5);
    Point c3, c4;
    r.DerivedCorners(c3, c4);
    ExpectPoint(c3, 10, 0);
    ExpectPoint(c4, 0, 5);
    RenderBuffer rb(100, 100);
    using P = std::pair<int, int>;
    // The outline runs corner 1, derived corner 3, corner 2, derived corner 4, so the given
    // corners are diagonal to each other and not neighbours.
    EXPECT_EQ(OutlinePixels(r, rb), (std::vector<P>{{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
}

TEST(Rectangle, TurnedCornersAndBox)
{
    // The diagonal from (0, 0) to (10, 0) is projected on the side direction: 10 * cos 45° is 7.07
    // along the diagonal direction, which is (5, 5). Half a turn more flips both the cosine and
    // the direction, so the corners come out the same.
    for (double angle : {kPi / 4, kPi / 4 + kPi}) {
        SCOPED_TRACE(angle);
        GL_Rectangle r;
        MakeRectangle(r, 0, 0, 10, 0, angle);
        Point c3, c4;
        r.DerivedCorners(c3, c4);
        ExpectPoint(c3, 5, 5);
        ExpectPoint(c4, 5, -5);
        ExpectBox(r, 0, -5, 10, 5);
    }
}

TEST(Rectangle, SetAngleAloneLeavesTheBox)
{
    GL_Rectangle r;
    MakeRectangle(r, 0, 0, 10, 0);
    // Until RecalcBounds runs, the box stays the flat one of the unturned rectangle, so code that
    // sets the angle by itself has to ask for the update.
    r.SetAngle(kPi / 4);
    ExpectBox(r, 0, 0, 10, 0);
    r.RecalcBounds();
    ExpectBox(r, 0, -5, 10, 5);
}

TEST(Rectangle, TurnedRectanglesScaleUniformlyOnOneAxis)
{
    // Any angle other than exactly zero counts as turned: neither a full turn of 2 * kPi nor
    // -1e-12 is treated as 0. Proportional mode answers 0 even when turned, as it scales evenly
    // anyway.
    const struct {
        double angle;
        int32_t mode, answer;
    } cases[] = {{0.0, RESIZE_AXES, 0},     {0.0, RESIZE_PROPORTIONAL, 0}, {0.3, RESIZE_AXES, 1},
                 {0.3, RESIZE_PROPORTIONAL, 0}, {2 * kPi, RESIZE_AXES, 1}, {-1e-12, RESIZE_AXES, 1}};
    for (const auto& c : cases) {
        GL_Rectangle r;
        r.SetAngle(c.angle);
        EXPECT_EQ(r.NeedsUniformScale(c.mode), c.answer) << c.angle << " " << c.mode;
    }
    GL_Rectangle turned;
    MakeRectangle(turned, 0, 0, 10, 0, kPi / 4);
    Point origin{0, 0};
    // A turned rectangle stretched along x alone would no longer have right angles, so the factor
    // is applied to both axes. The box height grows from 10 to 20 along with its width.
    turned.ResizeX(origin, 2);
    ExpectPoint(turned.GetCorner2(), 20, 0);
    ExpectBox(turned, 0, -10, 20, 10);
}

TEST(Rectangle, ScalingMovesTheCornersAndKeepsTheAngle)
{
    // All rows start from (1, 2)-(6, 6). Scaling y about 2 by 3 leaves the first corner and takes
    // the second to 2 + 4 * 3 = 14; the move puts the centre (3.5, 4) on the origin, leaving half
    // the 5 x 4 size on each side.
    const struct {
        const char* what;
        std::function<void(GL_Rectangle&)> op;
        Point c1, c2;
    } cases[] = {
        {"scale x", [](GL_Rectangle& r) { r.ScaleX(0, 2); }, {2, 2}, {12, 6}},
        {"scale y", [](GL_Rectangle& r) { r.ScaleY(2, 3); }, {1, 2}, {6, 14}},
        {"scale", [](GL_Rectangle& r) { Point o{1, 2}; r.Scale(o, 0.5); }, {1, 2}, {3.5, 4}},
        {"move", [](GL_Rectangle& r) { r.MoveCentreTo(0, 0); }, {-2.5, -2}, {2.5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Rectangle r;
        MakeRectangle(r, 1, 2, 6, 6);
        c.op(r);
        ExpectPoint(r.GetCorner1(), c.c1.x, c.c1.y);
        ExpectPoint(r.GetCorner2(), c.c2.x, c.c2.y);
        ExpectBox(r, c.c1.x, c.c1.y, c.c2.x, c.c2.y);
        EXPECT_EQ(r.GetAngle(), 0.0);
    }
}

TEST(Rectangle, RotateThereAndBackRestoresIt)
{
    for (double a : {0.3, kPi / 4, 1.0, -2.5, kPi}) {
        SCOPED_TRACE(a);
        GL_Rectangle r;
        MakeRectangle(r, 3, 4, 17, 9, 0.2);
        BBox before = r.GetBox();
        r.Rotate(a);
        // The angle is a plain sum and is not wrapped: for kPi it becomes about 3.34. The way back
        // works because the box centre is the middle of the diagonal at every angle, so both turns
        // share the pivot (10, 6.5).
        EXPECT_NEAR(r.GetAngle(), 0.2 + a, kTol);
        r.Rotate(-a);
        ExpectPoint(r.GetCorner1(), 3, 4);
        ExpectPoint(r.GetCorner2(), 17, 9);
        EXPECT_NEAR(r.GetAngle(), 0.2, kTol);
        ExpectBox(r, before.x1, before.y1, before.x2, before.y2);
    }
}

TEST(Rectangle, RotateTurnsAboutTheBoxCentreAndTurnsTheFiller)
{
    GL_Rectangle r;
    MakeRectangle(r, 0, 0, 10, 4);
    r.SetFiller(new GL_Filler());
    r.Rotate(kHalfPi);
    // About the centre (5, 2) a quarter turn maps an offset (dx, dy) to (-dy, dx): corner 1 at
    // offset (-5, -2) goes to (2, -5), which is (7, -3).
    ExpectPoint(r.GetCorner1(), 7, -3);
    ExpectPoint(r.GetCorner2(), 3, 7);
    ExpectBox(r, 3, -3, 7, 7);
    EXPECT_NEAR(r.GetFiller(0)->GetAngle(), kHalfPi, 1e-12);
    r.DeleteFiller();
}

TEST(Rectangle, GeometryChangesMarkTheProjectModifiedButSettersDoNot)
{
    const struct {
        const char* what;
        std::function<void(GL_Rectangle&)> op;
        int32_t modified;
    } cases[] = {
        {"move", [](GL_Rectangle& r) { r.MoveCentreTo(40, 40); }, 1},
        {"scale x", [](GL_Rectangle& r) { r.ScaleX(0, 2); }, 1},
        {"scale", [](GL_Rectangle& r) { Point o{0, 0}; r.Scale(o, 2); }, 1},
        {"rotate", [](GL_Rectangle& r) { r.Rotate(0.1); }, 1},
        {"corner 1", [](GL_Rectangle& r) { r.SetCorner1(1, 1); }, 0},
        {"corner 2", [](GL_Rectangle& r) { r.SetCorner2(1, 1); }, 0},
        {"angle", [](GL_Rectangle& r) { r.SetAngle(1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Project project("p", 210, 297);
        GL_Rectangle r;
        MakeRectangle(r, 0, 0, 10, 10);
        project.Add(&r);
        // Cleared after the setup, so what is read below comes from the operation alone.
        project.SetModified(0);
        c.op(r);
        EXPECT_EQ(project.IsModified(), c.modified);
    }
}

TEST(Rectangle, CloneAndCopyToCarryCornersAndAngle)
{
    GL_Rectangle r;
    MakeRectangle(r, 1, 2, 5, 6, 0.4);
    GL_Object* clone = r.Clone();
    auto* copy = dynamic_cast<GL_Rectangle*>(clone);
    ASSERT_NE(copy, nullptr);
    // Changing the source after cloning shows that the copy has corners of its own; CopyTo then
    // overwrites them along with the box.
    r.SetCorner1(0, 0);
    ExpectPoint(copy->GetCorner1(), 1, 2);
    EXPECT_EQ(copy->GetAngle(), 0.4);
    r.CopyTo(copy);
    ExpectPoint(copy->GetCorner1(), 0, 0);
    ExpectBox(*copy, r.GetBox().x1, r.GetBox().y1, r.GetBox().x2, r.GetBox().y2);
    // The caller owns what Clone returns.
    delete clone;
}

// A rectangle of 0.5 x 0.5 mm with the pointer at (0.1, 0.1) offers all
// four corners and all four sides; the current catch decides their flags.
TEST(Rectangle, SnapCandidatesCarryTheirRelationToTheCatch)
{
    GL_Rectangle r, other;
    MakeRectangle(r, 0, 0, 0.5, 0.5);
    auto catchOf = [&](GL_Object* owner, int32_t kind, int32_t id) {
        SnapCandidate c;
        c.owner = owner;
        c.kind = kind;
        c.id = id;
        return c;
    };
    using Flags = std::map<std::pair<int32_t, int32_t>, uint32_t>; // (kind, id) -> flags
    const uint32_t P = SNAPKIND_POINT, L = SNAPKIND_LINE;
    // Side n runs from point n to point n + 1, and side 4 from point 4 back to point 1. A caught
    // point therefore marks the two sides that meet in it, and a caught side marks its two end
    // points and both neighbouring sides. The relation needs the same owner and a point or line
    // catch; another object's point or a handle leaves every flag at 0.
    const struct {
        const char* what;
        bool hasCatch;
        SnapCandidate current;
        Flags flags; // those not listed are 0
    } cases[] = {
        {"no catch", false, {}, {}},
        {"catch of another object", true, catchOf(&other, SNAPKIND_POINT, 1), {}},
        {"point 1 caught", true, catchOf(&r, SNAPKIND_POINT, 1),
         {{{P, 1}, CANDFLAG_SAME_POINT}, {{L, 1}, CANDFLAG_JOINS_CATCH}, {{L, 4}, CANDFLAG_JOINS_CATCH}}},
        {"point 3 caught", true, catchOf(&r, SNAPKIND_POINT, 3),
         {{{P, 3}, CANDFLAG_SAME_POINT}, {{L, 2}, CANDFLAG_JOINS_CATCH}, {{L, 3}, CANDFLAG_JOINS_CATCH}}},
        {"side 1 caught", true, catchOf(&r, SNAPKIND_LINE, 1),
         {{{P, 1}, CANDFLAG_END_OF_CATCH},
          {{P, 2}, CANDFLAG_END_OF_CATCH},
          {{L, 1}, CANDFLAG_SAME_LINE},
          {{L, 2}, CANDFLAG_JOINS_CATCH},
          {{L, 4}, CANDFLAG_JOINS_CATCH}}},
        {"side 4 caught", true, catchOf(&r, SNAPKIND_LINE, 4),
         {{{P, 4}, CANDFLAG_END_OF_CATCH},
          {{P, 1}, CANDFLAG_END_OF_CATCH},
          {{L, 4}, CANDFLAG_SAME_LINE},
          {{L, 3}, CANDFLAG_JOINS_CATCH},
          {{L, 1}, CANDFLAG_JOINS_CATCH}}},
        {"a handle of the rectangle caught", true, catchOf(&r, SNAPKIND_HANDLE, HANDLE_TOP_LEFT), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // CatchAt takes a pointer to a candidate it may change, while the table rows are const, so
        // a copy is passed.
        SnapCandidate current = c.current;
        auto found = CatchAt(r, 0.1, 0.1, c.hasCatch ? &current : nullptr);
        ASSERT_EQ(OfKind(found, SNAPKIND_POINT).size(), 4u);
        ASSERT_EQ(OfKind(found, SNAPKIND_LINE).size(), 4u);
        for (const SnapCandidate& cand : found) {
            if (cand.kind == SNAPKIND_HANDLE) {
                EXPECT_EQ(cand.flags, 0u);
                continue;
            }
            auto it = c.flags.find({cand.kind, cand.id});
            uint32_t expected = it == c.flags.end() ? 0u : it->second;
            EXPECT_EQ(cand.flags, expected) << "kind " << cand.kind << " id " << cand.id;
        }
    }
}

TEST(Rectangle, SnapPointsAndSidesComeFromTheBox)
{
    GL_Rectangle r;
    MakeRectangle(r, 0, 0, 10, 0, kPi / 4); // box (0, -5)-(10, 5)
    auto found = CatchAt(r, 10.2, 4.9);
    const SnapCandidate* corner = Find(found, SNAPKIND_POINT, 3);
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(corner->x, 10, kTol);
    EXPECT_NEAR(corner->y, 5, kTol); // a corner of the box, not of the outline
    EXPECT_NEAR(corner->distance, std::hypot(0.2, 0.1), 1e-6);

    found = CatchAt(r, 5, -4.5);
    // Side 1 is the upper edge of the box, from (0, -5) to (10, -5). The outline has a real corner
    // at (5, -5), only 0.5 mm from the pointer, yet no point is offered there, since the box
    // corners are 5 mm off to either side.
    const SnapCandidate* top = Find(found, SNAPKIND_LINE, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->x, 5, kTol);
    EXPECT_NEAR(top->y, -5, kTol);
    EXPECT_NEAR(top->distance, 0.5, kTol);
    EXPECT_DOUBLE_EQ(top->angle, kPi); // from side start to side end reversed
    EXPECT_EQ(OfKind(found, SNAPKIND_POINT).size(), 0u);

    // Candidates come in order: points, sides, then the box handles.
    found = CatchAt(r, 0.1, -4.9);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[0].kind, SNAPKIND_POINT);
    EXPECT_EQ(found.back().kind, SNAPKIND_HANDLE);
}

TEST(Rectangle, SaveCallsTheRectangleOperation)
{
    class Saver : public BaseSaver {
    public:
        // Save hands the object to the saver method for its type, so recording the pointer here
        // proves both the choice of method and that the object itself is passed.
        int32_t SaveRectangle(GL_Rectangle* r) override
        {
            saved = r;
            return 1;
        }
        GL_Rectangle* saved = nullptr;
    } saver;
    GL_Rectangle r;
    r.Save(&saver);
    EXPECT_EQ(saver.saved, &r);
}
