/*
 * Draws polygons by sending simulated mouse, wheel and menu actions to one PolygonTool and
 * compares the figure and the result flags along the way. The first click creates a figure marked
 * as being built; moves change it, and a last click, a break or a mode change ends it. Free and
 * regular polygons take clicks until the menu says that the next one ends them, while kite,
 * rhombus and parallelogram are complete after the third. The mode comes from an option bar shared
 * between tools, so SetUp resets the bar before activating.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_Polygon.h"
#include "model/GL_RegPoly.h"
#include "tools/OptionBar.h"
#include "tools/PolygonTool.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

class PolygonToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogTextLookup();
        ResetBar<PolygonTool>(5);
        tool.Activate(nullptr);
    }

    // These casts check nothing: use Regular only in MODE_REGULAR and Polygon in the other modes,
    // and only once a click has created an object. A finished object can still be reached this way
    // until the next one is created.
    GL_Polygon* Polygon() { return static_cast<GL_Polygon*>(tool.GetObject()); }
    GL_RegPoly* Regular() { return static_cast<GL_RegPoly*>(tool.GetObject()); }

    PolygonTool tool;
    Driver d{tool};
};

void ExpectPoints(GL_Polygon* p, const std::vector<Point>& expected)
{
    // A wrong count ends this helper before it reads a point that does not exist; the calling test
    // itself goes on.
    ASSERT_EQ(p->GetPointCount(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(p->GetPoint(int32_t(i)), expected[i]);
    }
}

TEST_F(PolygonToolTest, OptionBarButtonsAreTheModes)
{
    for (int32_t mode = 5; mode >= 1; --mode) {
        Choose(tool, mode);
        EXPECT_EQ(tool.GetMode(), mode);
        EXPECT_TRUE(tooltest::Selected(PolygonTool::Options().Button(mode)));
    }
    ToolResult activated = tool.Activate(nullptr);
    EXPECT_EQ(activated.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(activated.kindMask(), 8u);
}

TEST_F(PolygonToolTest, FreePolygonAddsAPointPerClickAndEndsByTheMenu)
{
    ToolResult first = d.Click(10, 10);
    ASSERT_EQ(first.flags, uint32_t(TOOLRES_CREATED));
    GL_Polygon* p = Polygon();
    ASSERT_EQ(first.object(), p);
    EXPECT_TRUE(p->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(p->IsClosed(), 0);
    // The first click gives two points at once: the fixed one and one that follows the pointer.
    ExpectPoints(p, {{10, 10}, {10, 10}});

    ToolResult moved = d.Move(20, 10);
    EXPECT_EQ(moved.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(moved.object(), p);
    ExpectPoints(p, {{10, 10}, {20, 10}});

    EXPECT_EQ(d.Click(20, 12).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(tool.GetState(), 2);
    // The click fixes the follower at (20, 12) and adds a new one at the same place, which makes
    // three points.
    ExpectPoints(p, {{10, 10}, {20, 12}, {20, 12}});
    d.Move(15, 20);

    ChooseMenuItem(tool, NEXTCLICK_END);
    EXPECT_EQ(tool.GetNextClick(), int32_t(NEXTCLICK_END));
    ToolResult done = d.Click(15, 25);
    EXPECT_EQ(done.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(done.value, 0u);
    EXPECT_FALSE(p->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(p->IsClosed(), 0);
    // The ending click places the last follower and adds no new one, so three points remain, not
    // four.
    ExpectPoints(p, {{10, 10}, {20, 12}, {15, 25}});
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(tool.GetNextClick(), int32_t(NEXTCLICK_ADD)) << "every polygon starts adding points";
    EXPECT_EQ(tool.GetObject(), p);
}

TEST_F(PolygonToolTest, ClosingAndReopeningByTheMenu)
{
    d.Click(0, 0);
    // Chosen before the second click, the action is carried out by that click, so the polygon ends
    // with two points.
    ChooseMenuItem(tool, NEXTCLICK_CLOSE);
    GL_Polygon* p = Polygon();
    EXPECT_NE(p->IsClosed(), 0) << "the closed flag follows the choice at once";
    EXPECT_EQ(d.MoveClick(10, 0).flags, uint32_t(TOOLRES_REDRAW)) << "ended at its second click";
    ExpectPoints(p, {{0, 0}, {10, 0}});
    EXPECT_NE(p->IsClosed(), 0);

    // The tool still holds the finished polygon, so the choice acts on it although nothing is
    // being drawn.
    ChooseMenuItem(tool, NEXTCLICK_ADD);
    EXPECT_EQ(p->IsClosed(), 0) << "Add point when idle opens the last polygon again";
}

TEST_F(PolygonToolTest, MenuShowsTheNextClickActionByMode)
{
    struct Case {
        int32_t mode;
        std::vector<tooltest::MenuEntry> entries;
    };
    const Case cases[] = {
        {PolygonTool::MODE_FREE, {{"Add point", 1}, {"End polygon", 2}, {"Close polygon", 4}}},
        {PolygonTool::MODE_REGULAR, {{"Add point", 1}, {"End polygon", 2}}},
        {PolygonTool::MODE_KITE, {}},
        {PolygonTool::MODE_RHOMBUS, {}},
        {PolygonTool::MODE_PARALLELOGRAM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(tool, c.mode);
        Object* menu = tool.BuildContextMenu();
        if (c.entries.empty()) {
            // The modes with a fixed number of clicks have no next-click choice and give null
            // instead of an empty menu.
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Polygon");
        EXPECT_EQ(tooltest::Entries(menu), c.entries);
        EXPECT_TRUE(XGET(ItemWithCode(menu, NEXTCLICK_ADD), MUIA_Menuitem_Checked));
        EXPECT_FALSE(XGET(ItemWithCode(menu, NEXTCLICK_END), MUIA_Menuitem_Checked));
        DisposeObject(menu);
    }
}

// The corners in points go round the figure, so the ends of the first diagonal are entries 0 and
// 2. The other two come from the third click: with centre (10, 10) and click (14, 4), the kite
// mirrors it across the diagonal to (14, 16) and the parallelogram through the centre to (6, 16).
// The rhombus takes only the distance: (13, 14) is 5 away, which gives (10, 5) and (10, 15).
struct QuadCase {
    const char* what;
    int32_t mode;
    Point centre;
    Point first;  // the second click: one end of the first diagonal
    Point third;  // the finishing click
    std::vector<Point> points;
};

// The first diagonal runs from (20, 10) through the centre (10, 10) to (0, 10).
const QuadCase kQuadCases[] = {
    {"kite", PolygonTool::MODE_KITE, {10, 10}, {20, 10}, {14, 4}, {{20, 10}, {14, 4}, {0, 10}, {14, 16}}},
    {"flat kite: third point on the diagonal", PolygonTool::MODE_KITE, {10, 10}, {20, 10}, {5, 10},
     {{20, 10}, {5, 10}, {0, 10}, {5, 10}}},
    {"rhombus: half the second diagonal is the pointer's distance", PolygonTool::MODE_RHOMBUS, {10, 10}, {20, 10},
     {13, 14}, {{20, 10}, {10, 5}, {0, 10}, {10, 15}}},
    {"parallelogram", PolygonTool::MODE_PARALLELOGRAM, {10, 10}, {20, 10}, {14, 4},
     {{20, 10}, {14, 4}, {0, 10}, {6, 16}}},
};

TEST_F(PolygonToolTest, KiteRhombusAndParallelogramFromThreeClicks)
{
    for (const QuadCase& c : kQuadCases) {
        SCOPED_TRACE(c.what);
        Choose(tool, c.mode);
        ASSERT_EQ(d.Click(c.centre.x, c.centre.y).flags, uint32_t(TOOLRES_CREATED));
        GL_Polygon* p = Polygon();
        EXPECT_NE(p->IsClosed(), 0);
        EXPECT_EQ(d.Move(c.first.x, c.first.y).flags, uint32_t(TOOLRES_CHANGED));
        // Until the second click only the diagonal exists, and point 1 is the pointer mirrored
        // through the centre: 2 * 10 - 20 = 0 gives (0, 10). It becomes point 2 once there are
        // four.
        ExpectPoint(p->GetPoint(1), {2 * c.centre.x - c.first.x, 2 * c.centre.y - c.first.y});
        EXPECT_EQ(d.Click(c.first.x, c.first.y).flags, uint32_t(TOOLRES_CHANGED));
        EXPECT_EQ(p->GetPointCount(), 4);
        EXPECT_EQ(d.Move(c.third.x, c.third.y).flags, uint32_t(TOOLRES_CHANGED));
        EXPECT_EQ(d.Click(c.third.x, c.third.y).flags, uint32_t(TOOLRES_REDRAW));
        EXPECT_FALSE(p->TestFlags(OBJFLAG_BUILDING));
        EXPECT_EQ(tool.GetState(), 0);
        ExpectPoints(p, c.points);
    }
}

TEST_F(PolygonToolTest, RhombusFollowsTheFirstDiagonalsDirection)
{
    Choose(tool, PolygonTool::MODE_RHOMBUS);
    d.Click(0, 0);
    d.MoveClick(3, 4); // the diagonal's half is 5 long
    // The pointer is 10 away from the centre, so half the second diagonal is 10 long. At right
    // angles to (3, 4) that allows (8, -6) or (-8, 6); the checks accept either, as long as point
    // 3 lies opposite.
    d.MoveClick(0, 10);
    GL_Polygon* p = Polygon();
    const Point one = p->GetPoint(1);
    EXPECT_NEAR(std::hypot(one.x, one.y), 10.0, 1e-9);
    EXPECT_NEAR(one.x * 3 + one.y * 4, 0.0, 1e-9) << "the second diagonal is perpendicular to the first";
    ExpectPoint(p->GetPoint(3), {-one.x, -one.y});
}

TEST_F(PolygonToolTest, RegularPolygonHoldsTheClickedBasePoints)
{
    Choose(tool, PolygonTool::MODE_REGULAR);
    ToolResult first = d.Click(50, 50);
    ASSERT_EQ(first.flags, uint32_t(TOOLRES_CREATED));
    GL_RegPoly* r = Regular();
    ASSERT_EQ(first.object(), r);
    EXPECT_TRUE(r->TestFlags(OBJFLAG_BUILDING));
    ExpectPoint(r->GetCentre(), {50, 50});
    EXPECT_EQ(r->GetSegments(), 3);
    EXPECT_EQ(d.Move(60, 50).flags, uint32_t(TOOLRES_CHANGED));
    ExpectPoint(r->GetPoint(0), {60, 50});
    EXPECT_EQ(d.Click(60, 50).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(r->GetPointCount(), 2);
    d.Move(58, 45);
    ChooseMenuItem(tool, NEXTCLICK_END);
    EXPECT_EQ(d.Click(57, 44).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_FALSE(r->TestFlags(OBJFLAG_BUILDING));
    ASSERT_EQ(r->GetPointCount(), 2) << "ending adds no copy of the last point";
    ExpectPoint(r->GetPoint(0), {60, 50});
    ExpectPoint(r->GetPoint(1), {57, 44});
    ExpectPoint(r->GetCentre(), {50, 50});
}

TEST_F(PolygonToolTest, TheWheelSetsTheSegmentsWithinBounds)
{
    Choose(tool, PolygonTool::MODE_REGULAR);
    ToolEvent up = tooltest::Event(IDCMP_RAWKEY, RAWKEY_WHEEL_UP, 0, 0);
    ToolEvent down = tooltest::Event(IDCMP_RAWKEY, RAWKEY_WHEEL_DOWN, 0, 0);
    EXPECT_TRUE(d.Send(up).IsEmpty()) << "idle, the wheel does nothing";
    EXPECT_EQ(tool.GetSegmentCount(), 3);

    d.Click(0, 0);
    GL_RegPoly* r = Regular();
    ToolResult turned = d.Send(up);
    EXPECT_EQ(turned.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(turned.object(), r);
    EXPECT_EQ(r->GetSegments(), 4);
    // From 4, two steps reach the lower bound 2; the other eight change nothing.
    for (int i = 0; i < 10; ++i)
        d.Send(down);
    EXPECT_EQ(tool.GetSegmentCount(), 2);
    EXPECT_EQ(r->GetSegments(), 2);
    EXPECT_TRUE(d.Send(down).IsEmpty()) << "never below 2";
    // From 2, the upper bound 500 is reached after 498 steps, and the rest have no effect.
    for (int i = 0; i < 600; ++i)
        d.Send(up);
    EXPECT_EQ(tool.GetSegmentCount(), 500);
    EXPECT_EQ(r->GetSegments(), 500);
    tool.Break(nullptr);

    d.Click(5, 5);
    // The tool's count stays at 500 through the break while the new object has 3. The wheel steps
    // the tool's count, so one step down gives 499 and not 2.
    EXPECT_EQ(Regular()->GetSegments(), 3) << "a new polygon starts with its own three";
    d.Send(down);
    EXPECT_EQ(Regular()->GetSegments(), 499) << "then takes the tool's count";
}

TEST_F(PolygonToolTest, OtherEventsAndOtherModesIgnoreKeys)
{
    d.Click(10, 10);
    d.Move(12, 12);
    const ToolEvent ignored[] = {
        tooltest::Event(IDCMP_MOUSEBUTTONS, SELECTUP, 20, 20),
        tooltest::Event(IDCMP_MOUSEBUTTONS, MENUDOWN, 20, 20),
        tooltest::Event(IDCMP_INTUITICKS, 0, 20, 20),
        tooltest::Event(IDCMP_RAWKEY, RAWKEY_WHEEL_UP, 20, 20),
    };
    // The events carry (20, 20), and still the following point stays at (12, 12). The wheel is
    // ignored because this is not the regular mode.
    for (ToolEvent e : ignored) {
        EXPECT_TRUE(d.Send(e).IsEmpty());
        ExpectPoints(Polygon(), {{10, 10}, {12, 12}});
    }
}

TEST_F(PolygonToolTest, BreakDiscardsTheObjectBeingDrawn)
{
    for (int32_t mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        Choose(tool, mode);
        EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
        d.Click(1, 1);
        d.MoveClick(4, 1);
        GL_Object* drawn = tool.GetObject();
        ToolResult broken = tool.Break(nullptr);
        EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
        EXPECT_EQ(broken.object(), drawn);
        EXPECT_EQ(tool.GetState(), 0);
        EXPECT_EQ(d.Click(2, 2).flags, uint32_t(TOOLRES_CREATED)) << "the next click starts anew";
        // Leaves no unfinished figure for the mode choice of the next round.
        tool.Break(nullptr);
    }
}

// A mode change never lets the new mode continue a figure of the old one: a
// figure with its points given is finished, one without is removed.
TEST_F(PolygonToolTest, ModeChangeWhileDrawingFinishesOrDiscards)
{
    // A mode change comes from a button and not from an event sent to the tool, so its result
    // cannot be read from a return value; the canvas collects it in applied.
    BreakingCanvas canvas(&tool);
    tool.Activate(canvas.obj);

    Choose(tool, PolygonTool::MODE_KITE);
    d.Click(10, 10);
    d.Move(20, 10);
    GL_Object* halfKite = tool.GetObject();
    Choose(tool, PolygonTool::MODE_FREE);
    ASSERT_EQ(canvas.applied.size(), 1u);
    EXPECT_EQ(canvas.applied[0].flags, uint32_t(TOOLRES_DISCARD)) << "a diagonal alone is no kite";
    EXPECT_EQ(canvas.applied[0].object(), halfKite);
    EXPECT_EQ(tool.GetState(), 0);

    d.Click(0, 0);
    d.MoveClick(5, 0);
    d.Move(5, 5);
    GL_Polygon* free = Polygon();
    // The follower is at (5, 5) by now. Ending the polygon by a mode change keeps it as the last
    // point, and no further result is applied to the canvas.
    Choose(tool, PolygonTool::MODE_PARALLELOGRAM);
    EXPECT_EQ(canvas.applied.size(), 1u) << "nothing more removed";
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_FALSE(free->TestFlags(OBJFLAG_BUILDING));
    ExpectPoints(free, {{0, 0}, {5, 0}, {5, 5}});
    EXPECT_GE(canvas.refreshes, 1);
    EXPECT_EQ(d.Click(30, 30).flags, uint32_t(TOOLRES_CREATED)) << "the new mode starts afresh";
    EXPECT_EQ(Polygon()->GetPointCount(), 2);
    tool.Break(nullptr);
}

} // namespace
