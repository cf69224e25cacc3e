/*
 * Drives the bezier tool with simulated clicks and moves and checks the curves that result in its
 * two bezier modes and its spline mode. The fixture resets the shared option bar and activates a
 * tool; the tests then choose a mode, feed input through the driver and read the curve back from
 * the tool. The curve is built in place, so a pointer taken after the first click also shows the
 * later steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_Bezier.h"
#include "model/GL_Spline.h"
#include "tools/BezierTool.h"
#include "tools/OptionBar.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

class CurveToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogTextLookup();
        // The reset has to precede Activate: activation takes its mode from the shared bar, which
        // could still show what an earlier test chose.
        ResetBar<BezierTool>(3);
        tool.Activate(nullptr);
    }

    // The cast is unchecked, so the result may be used as a polygon just while the tool holds a
    // bezier or spline; null stays null.
    GL_Polygon* Curve() { return static_cast<GL_Polygon*>(tool.GetObject()); }

    BezierTool tool;
    Driver d{tool};
};

void ExpectPoints(GL_Polygon* p, const std::vector<Point>& expected)
{
    // Keeps GetPoint from running past the end when the counts differ. An ASSERT in a helper
    // leaves the helper alone, so the calling test goes on.
    ASSERT_EQ(p->GetPointCount(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(p->GetPoint(int32_t(i)), expected[i]);
    }
}

struct BezierCase {
    const char* what;
    int32_t mode;
    std::vector<Point> clicks;
    std::vector<Point> points; // start, first control, second control, end
};

const BezierCase kBezierCases[] = {
    {"four clicks: start, end, then the controls", BezierTool::MODE_FOUR_CLICKS,
     {{1, 1}, {20, 2}, {5, 10}, {15, 12}}, {{1, 1}, {5, 10}, {15, 12}, {20, 2}}},
    {"one handle: the third click's end is replaced by the fourth", BezierTool::MODE_ONE_HANDLE,
     {{1, 1}, {20, 2}, {5, 10}, {15, 12}}, {{1, 1}, {1, 1}, {20, 2}, {15, 12}}},
};

TEST_F(CurveToolTest, BezierModesPlaceTheirPointsInClickOrder)
{
    for (const BezierCase& c : kBezierCases) {
        SCOPED_TRACE(c.what);
        Choose(tool, c.mode);
        ASSERT_EQ(d.Click(c.clicks[0].x, c.clicks[0].y).flags, uint32_t(TOOLRES_CREATED));
        GL_Polygon* b = Curve();
        EXPECT_EQ(b->GetType(), OBJTYPE_BEZIER);
        EXPECT_TRUE(b->TestFlags(OBJFLAG_BUILDING));
        ExpectPoints(b, {c.clicks[0], c.clicks[0], c.clicks[0], c.clicks[0]});
        for (size_t i = 1; i < 4; ++i) {
            // The move stops one unit to the right of the click, so a tool that kept the last
            // pointer position would fail the final comparison.
            EXPECT_EQ(d.Move(c.clicks[i].x + 1, c.clicks[i].y).flags, uint32_t(TOOLRES_CHANGED));
            EXPECT_EQ(d.Click(c.clicks[i].x, c.clicks[i].y).flags,
                      uint32_t(i < 3 ? TOOLRES_CHANGED : TOOLRES_REDRAW));
        }
        EXPECT_FALSE(b->TestFlags(OBJFLAG_BUILDING));
        EXPECT_EQ(tool.GetState(), 0);
        ExpectPoints(b, c.points);
        EXPECT_TRUE(d.Move(50, 50).IsEmpty());
    }
}

TEST_F(CurveToolTest, OptionBarButtonsAreTheModesAndOnlySplinesHaveAMenu)
{
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    Choose(tool, BezierTool::MODE_ONE_HANDLE);
    EXPECT_EQ(tool.GetMode(), 2);
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    Choose(tool, BezierTool::MODE_SPLINE);
    EXPECT_EQ(tool.GetMode(), 3);
    Object* menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Splne curve");
    const std::vector<tooltest::MenuEntry> expected = {{"Add point", 1}, {"End bezier", 2}, {"Close spline", 4}};
    EXPECT_EQ(tooltest::Entries(menu), expected);
    DisposeObject(menu);
    EXPECT_EQ(tool.Activate(nullptr).kindMask(), 8u);
    EXPECT_EQ(tool.GetMode(), 3) << "activation takes the mode the shared bar shows";
}

TEST_F(CurveToolTest, SplinePointByPointClosedByTheMenu)
{
    Choose(tool, BezierTool::MODE_SPLINE);
    ASSERT_EQ(d.Click(0, 0).flags, uint32_t(TOOLRES_CREATED));
    GL_Polygon* s = Curve();
    EXPECT_EQ(s->GetType(), OBJTYPE_SPLINE);
    ExpectPoints(s, {{0, 0}, {0, 0}});
    // A new spline has its start and a trailing point that follows the pointer. These two clicks
    // fix (10, 0) and (10, 10), and the trailing point moves on to (3, 8). Choosing close marks
    // the spline closed at once, but the click at (0, 10) still places the fourth point and
    // finishes it.
    EXPECT_EQ(d.MoveClick(10, 0).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(d.MoveClick(10, 10).flags, uint32_t(TOOLRES_CHANGED));
    d.Move(3, 8);
    ChooseMenuItem(tool, NEXTCLICK_CLOSE);
    EXPECT_NE(s->IsClosed(), 0);
    EXPECT_EQ(d.Click(0, 10).flags, uint32_t(TOOLRES_REDRAW));
    ExpectPoints(s, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_NE(s->IsClosed(), 0);
    EXPECT_FALSE(s->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(tool.GetNextClick(), int32_t(NEXTCLICK_ADD));

    ChooseMenuItem(tool, NEXTCLICK_ADD);
    EXPECT_EQ(s->IsClosed(), 0) << "Add point when idle reopens the last spline";
}

TEST_F(CurveToolTest, BreakDiscardsAndForgetsTheCurve)
{
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
    Choose(tool, BezierTool::MODE_ONE_HANDLE);
    d.Click(1, 1);
    d.MoveClick(5, 5);
    d.MoveClick(9, 1);
    // Taken before the break, because afterwards the tool answers null and the discarded curve is
    // found in the result alone.
    GL_Object* drawn = tool.GetObject();
    ToolResult broken = tool.Break(nullptr);
    EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(broken.object(), drawn);
    EXPECT_EQ(tool.GetObject(), nullptr);
    EXPECT_EQ(tool.GetState(), 0);

    Choose(tool, BezierTool::MODE_SPLINE);
    d.Click(0, 0);
    tool.Break(nullptr);
    ChooseMenuItem(tool, NEXTCLICK_CLOSE); // reaches no forgotten curve
    EXPECT_EQ(tool.GetObject(), nullptr);
}

TEST_F(CurveToolTest, ModeChangeWhileDrawingFinishesTheCurve)
{
    tooltest::FakeCanvas canvas;
    tool.Activate(canvas.obj);
    d.Click(0, 0);
    d.MoveClick(10, 0);
    d.Move(4, 4);
    GL_Polygon* b = Curve();
    Choose(tool, BezierTool::MODE_SPLINE);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_FALSE(b->TestFlags(OBJFLAG_BUILDING));
    // The third click is still due: the first control sits at the pointer, (4, 4), and the second
    // has not left the start, (0, 0). Finishing keeps both as they stand.
    ExpectPoints(b, {{0, 0}, {4, 4}, {0, 0}, {10, 0}});
    EXPECT_EQ(canvas.log.refreshes, 1);
    ASSERT_EQ(d.Click(3, 3).flags, uint32_t(TOOLRES_CREATED)) << "the spline starts anew";
    EXPECT_EQ(Curve()->GetType(), OBJTYPE_SPLINE);
    tool.Break(nullptr);
}

} // namespace
