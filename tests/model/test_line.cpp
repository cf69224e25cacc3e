/*
 * Checks a straight line as an object of the drawing: its end points and box, moving, scaling,
 * turning, copying, snapping, drawing and saving. Most tests place a line with SetLine, apply one
 * operation and compare both ends and the box, since the box must be kept in step with the ends.
 * Drawing and saving are observed from outside, through rendered pixels, a saver that remembers
 * the line it receives and a hook that records handle crosses. The recorded crosses are global, so
 * their list is cleared before use and the hook is taken out again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/GL_Filler.h"
#include "model/GL_Line.h"
#include "model/GL_Project.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

// Uses the two setters that do not mark a project as modified.
void SetLine(GL_Line& line, double x1, double y1, double x2, double y2)
{
    line.SetStart(x1, y1);
    line.SetEnd(x2, y2);
}

// Scaling and turning leave small rounding errors, so points are compared within 1e-7.
void ExpectPoint(Point p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-7);
    EXPECT_NEAR(p.y, y, 1e-7);
}

void ExpectBox(GL_Object& o, double x1, double y1, double x2, double y2)
{
    const BBox& b = o.GetBox();
    EXPECT_NEAR(b.x1, x1, 1e-7);
    EXPECT_NEAR(b.y1, y1, 1e-7);
    EXPECT_NEAR(b.x2, x2, 1e-7);
    EXPECT_NEAR(b.y2, y2, 1e-7);
}

struct Cross {
    int32_t x, y;
};
// The hook is a plain function that carries no data of its own, so it has to collect into a global
// list.
std::vector<Cross> crosses;
void RecordCross(Object*, int32_t x, int32_t y)
{
    crosses.push_back({x, y});
}

// Overrides only the call for lines, so the pointer stays null unless Save chooses exactly that
// one.
class LineSaver : public BaseSaver {
public:
    int32_t SaveLine(GL_Line* line) override
    {
        saved = line;
        return 1;
    }
    GL_Line* saved = nullptr;
};

} // namespace

TEST(Line, BoxFollowsTheEndPoints)
{
    GL_Line line;
    EXPECT_EQ(line.GetType(), OBJTYPE_LINE);
    EXPECT_EQ(line.GetKind(), OBJKIND_SINGLE);
    // The start lies right of and beyond the end in both directions, so the box must sort the
    // coordinates while the ends keep their order.
    SetLine(line, 10, 8, 2, 3);
    ExpectBox(line, 2, 3, 10, 8);
    ExpectPoint(line.GetStart(), 10, 8);
    ExpectPoint(line.GetEnd(), 2, 3);
    EXPECT_EQ(line.GetFirstPoint()->x, 10);
    EXPECT_EQ(line.GetLastPoint()->x, 2);
    // Coincident ends give a box without extent, not an empty or inverted one.
    SetLine(line, 4, 4, 4, 4);
    ExpectBox(line, 4, 4, 4, 4);
}

// Every case starts from (10, 2) to (0, 6), with the midpoint (5, 4). Scaling x about 2 by 3 takes
// 10 to 2 + 8 * 3 = 26 and 0 to 2 - 2 * 3 = -4. A quarter turn takes the start's offset (5, -2) to
// (2, 5), which gives (7, 9).
TEST(Line, MoveScaleAndRotateActOnTheEndPoints)
{
    const struct {
        const char* what;
        std::function<void(GL_Line&)> op;
        Point start, end;
    } cases[] = {
        {"move centre", [](GL_Line& l) { l.MoveCentreTo(0, 0); }, {5, -2}, {-5, 2}},
        {"scale x about 2", [](GL_Line& l) { l.ScaleX(2, 3); }, {26, 2}, {-4, 6}},
        {"scale y about 4", [](GL_Line& l) { l.ScaleY(4, 0.5); }, {10, 3}, {0, 5}},
        {"scale about (2, 4)", [](GL_Line& l) { Point o{2, 4}; l.Scale(o, 2); }, {18, 0}, {-2, 8}},
        {"resize x goes to the own scaling", [](GL_Line& l) { Point o{0, 0}; l.ResizeX(o, 2); }, {20, 2}, {0, 6}},
        {"rotate a quarter about the midpoint", [](GL_Line& l) { l.Rotate(kHalfPi); }, {7, 9}, {3, -1}},
        {"reverse", [](GL_Line& l) { l.Reverse(); }, {0, 6}, {10, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Line line;
        SetLine(line, 10, 2, 0, 6);
        c.op(line);
        ExpectPoint(line.GetStart(), c.start.x, c.start.y);
        ExpectPoint(line.GetEnd(), c.end.x, c.end.y);
        // The expected ends may come in either order, so the box is built from their minimum and
        // maximum.
        ExpectBox(line, std::min(c.start.x, c.end.x), std::min(c.start.y, c.end.y), std::max(c.start.x, c.end.x),
                  std::max(c.start.y, c.end.y));
    }
}

TEST(Line, RotateTurnsAboutTheMidpoint)
{
    GL_Line line;
    SetLine(line, 0, 0, 10, 0);
    line.Rotate(kHalfPi);
    ExpectPoint(line.GetStart(), 5, -5);
    ExpectPoint(line.GetEnd(), 5, 5);
    // The line now stands upright, so its box has no width.
    ExpectBox(line, 5, -5, 5, 5);
}

TEST(Line, ReverseSwapsTheEndsAndAnswersOne)
{
    GL_Line line;
    SetLine(line, 1, 2, 3, 4);
    EXPECT_EQ(line.Reverse(), 1);
    // A second reversal undoes the first, so the original ends must be back.
    EXPECT_EQ(line.Reverse(), 1);
    ExpectPoint(line.GetStart(), 1, 2);
    ExpectPoint(line.GetEnd(), 3, 4);
    ExpectBox(line, 1, 2, 3, 4);
}

// An edit of a saved drawing must never be lost on closing without a
// question: every change of geometry marks the project modified.
TEST(Line, EveryGeometryChangeMarksTheProjectModified)
{
    const struct {
        const char* what;
        std::function<void(GL_Line&)> op;
        // The two end setters expect 0, because they serve a line that is still being drawn.
        int32_t modified;
    } cases[] = {
        {"move", [](GL_Line& l) { l.MoveCentreTo(50, 50); }, 1},
        {"scale x", [](GL_Line& l) { l.ScaleX(0, 2); }, 1},
        {"scale y", [](GL_Line& l) { l.ScaleY(0, 2); }, 1},
        {"scale", [](GL_Line& l) { Point o{0, 0}; l.Scale(o, 2); }, 1},
        {"resize y", [](GL_Line& l) { Point o{0, 0}; l.ResizeY(o, 2); }, 1},
        {"rotate", [](GL_Line& l) { l.Rotate(0.3); }, 1},
        {"reverse", [](GL_Line& l) { l.Reverse(); }, 1},
        {"set start (a line being made)", [](GL_Line& l) { l.SetStart(1, 1); }, 0},
        {"set end (a line being made)", [](GL_Line& l) { l.SetEnd(1, 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Project project("p", 210, 297);
        GL_Line line;
        SetLine(line, 0, 0, 10, 0);
        project.Add(&line);
        // Cleared after adding, so that only the operation itself can set the mark.
        project.SetModified(0);
        c.op(line);
        EXPECT_EQ(project.IsModified(), c.modified);
    }
}

TEST(Line, RotateLeavesTheFillerAlone)
{
    GL_Line line;
    SetLine(line, 0, 0, 10, 0);
    line.SetFiller(new GL_Filler());
    line.Rotate(0.5);
    // The line turns by moving its ends, and the filler's angle stays at zero.
    EXPECT_EQ(line.GetFiller(0)->GetAngle(), 0.0);
    line.DeleteFiller();
}

TEST(Line, CloneAndCopyCarryEndPointsAndStyle)
{
    GL_Line line;
    SetLine(line, 1, 2, 3, 4);
    LineStyle style;
    style.width = 2.5;
    line.SetStyle(style);
    GL_Object* clone = line.Clone();
    auto* copy = dynamic_cast<GL_Line*>(clone);
    ASSERT_NE(copy, nullptr);
    // Changes the original after cloning, so end points that were shared would show up in the
    // clone.
    line.SetStart(9, 9);
    ExpectPoint(copy->GetStart(), 1, 2);
    ExpectPoint(copy->GetEnd(), 3, 4);
    EXPECT_EQ(copy->GetStyle().width, 2.5);

    line.CopyTo(copy);
    ExpectPoint(copy->GetStart(), 9, 9);
    // The copy's box is refreshed too: it spans the new start (9, 9) and the old end (3, 4).
    ExpectBox(*copy, 3, 4, 9, 9);
    delete clone;
}

// An end is offered when the pointer is near it, 0.5 away in two of the cases, and not from 5
// away. Where both ends coincide both are offered, the start with id 1 before the end with id 2.
TEST(Line, OffersItsEndPointsWithOpenFlagsThenHandles)
{
    const struct {
        const char* what;
        Point start, end, pointer;
        std::vector<std::pair<int32_t, uint32_t>> points; // id, flags
    } cases[] = {
        {"at the start", {0, 0}, {10, 0}, {0.3, 0.2}, {{1, CANDFLAG_OPEN_START}}},
        {"at the end", {0, 0}, {10, 0}, {9.5, 0}, {{2, CANDFLAG_OPEN_END}}},
        {"coincident ends", {4, 4}, {4, 4}, {4, 4.5}, {{1, CANDFLAG_OPEN_START}, {2, CANDFLAG_OPEN_END}}},
        {"in the middle", {0, 0}, {10, 0}, {5, 0}, {}},
        {"far away", {0, 0}, {10, 0}, {50, 50}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Line line;
        SetLine(line, c.start.x, c.start.y, c.end.x, c.end.y);
        // A catch of the line itself changes nothing for a line.
        SnapCandidate current;
        current.owner = &line;
        current.kind = SNAPKIND_POINT;
        current.id = 1;
        auto found = CatchAt(line, c.pointer.x, c.pointer.y, &current);
        auto points = OfKind(found, SNAPKIND_POINT);
        // ASSERT, because the loop below indexes the expected list by the number of points found.
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].id, c.points[i].first);
            EXPECT_EQ(points[i].flags, c.points[i].second);
            EXPECT_EQ(points[i].owner, &line);
            EXPECT_NEAR(points[i].distance, std::hypot(points[i].x - c.pointer.x, points[i].y - c.pointer.y), 1e-12);
        }
        // Points come first, the box handles after them.
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].kind, i < points.size() ? SNAPKIND_POINT : SNAPKIND_HANDLE);
    }
}

TEST(Line, DrawsOneStrokeAndSavesAsALine)
{
    GL_Line line;
    SetLine(line, 5, 10, 45, 10);
    RenderBuffer rb(200, 100);
    line.Render(&rb);
    EXPECT_EQ(PixelAt(rb, 100, 40) >> 24, 0xffu);
    // The lowest byte is blue, ff on the white background, so a value below 80 means a dark pixel.
    EXPECT_LT(PixelAt(rb, 100, 40) & 0xff, 0x80u); // dark on the line
    EXPECT_EQ(PixelAt(rb, 100, 60), 0xffffffffu);
    LineSaver saver;
    line.Save(&saver);
    EXPECT_EQ(saver.saved, &line);
}

TEST(Line, DrawsAHandleCrossAtEachEnd)
{
    crosses.clear();
    SetOverlayHooks(RecordCross, nullptr);
    GL_Line line;
    SetLine(line, 5, 10, 20.4, 30);
    RenderBuffer view(10, 10);
    // A pixel is the coordinate times the scale less the view's origin: 5 * 2 - 4 = 6 and 10 * 2 -
    // 8 = 12. The end's x gives 20.4 * 2 - 4 = 36.8, which is cut to 36.
    view.SetView(4, 8, 2.0);
    line.DrawHandles(nullptr, &view);
    // Removes the recorder, so that later tests do not write into the list.
    SetOverlayHooks(nullptr, nullptr);
    // Both crosses are reported although the second lies outside the 10 x 10 buffer.
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(crosses[0].x, 6);
    EXPECT_EQ(crosses[0].y, 12);
    EXPECT_EQ(crosses[1].x, 36);
    EXPECT_EQ(crosses[1].y, 52);
}
