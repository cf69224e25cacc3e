/*
 * Checks the fit that finds a circle's centre from three points, and then the circle tool that
 * draws by centre and radius, through three points, or as an ellipse. The fit is tried on a table
 * of points; the tool is driven by clicks and moves, with the answer and the figure checked after
 * a step. A figure is created by the first click and reshaped by later moves, and it is finished
 * by a last click, discarded by Break, or settled one way or the other by a change of mode.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Polygon.h"
#include "tools/CircleTool.h"
#include "tools/OptionBar.h"
#include "tools/ThreePointFit.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

class CircleToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogTextLookup();
        // The bar's state belongs to the class, so it is put back before the new tool is
        // activated.
        ResetBar<CircleTool>(3);
        tool.Activate(nullptr);
    }

    CircleTool tool;
    Driver d{tool};
};

// The centre counts when fits is true; the rows that do not fit leave it empty, and it is not
// read.
struct FitCase {
    const char* what;
    Point p1, p2, p3;
    bool fits;
    Point centre;
};

// In the row with no shared y, (5, 0), (0, 5) and (8, 9) are all 5 away from (5, 5); for the last
// point the offsets are 3 and 4.
const FitCase kFitCases[] = {
    {"second chord choice: P2 y = P1 y", {0, 0}, {10, 0}, {0, 10}, true, {5, 5}},
    {"first chord choice: P2 y = P3 y", {0, 0}, {10, 10}, {0, 10}, true, {5, 5}},
    {"no shared y", {5, 0}, {0, 5}, {8, 9}, true, {5, 5}},
    {"through a vertical chord", {0, 0}, {0, 10}, {5, 5}, true, {0, 5}},
    {"three points on a slope", {0, 0}, {1, 1}, {2, 2}, false, {}},
    {"three points on a horizontal", {0, 3}, {4, 3}, {9, 3}, false, {}},
    {"two points the same", {1, 2}, {1, 2}, {6, 6}, false, {}},
};

TEST(ThreePointFitTest, CentresOfCirclesThroughThreePoints)
{
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.what);
        // No row has its centre at (-7, -7), so a failed fit that wrote to its output would show
        // up.
        Point centre{-7, -7};
        ASSERT_EQ(CircleThroughPoints(c.p1, c.p2, c.p3, centre), c.fits);
        if (c.fits)
            ExpectPoint(centre, c.centre);
        else
            ExpectPoint(centre, {-7, -7});
    }
}

TEST_F(CircleToolTest, CentreAndRadius)
{
    ToolResult first = d.Click(10, 10);
    ASSERT_EQ(first.flags, uint32_t(TOOLRES_CREATED));
    auto* c = static_cast<GL_Circle*>(first.object());
    EXPECT_EQ(tool.GetObject(), c);
    EXPECT_TRUE(c->TestFlags(OBJFLAG_BUILDING));
    EXPECT_DOUBLE_EQ(c->GetRadius(), 0.0);
    EXPECT_EQ(d.Move(16, 18).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_DOUBLE_EQ(c->GetRadius(), 10.0);
    // The last click measures afresh instead of keeping the radius of the move: offsets 3 and 4
    // give 5, where the move's 6 and 8 gave 10.
    EXPECT_EQ(d.Click(13, 14).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_DOUBLE_EQ(c->GetRadius(), 5.0);
    ExpectPoint(c->GetCentre(), {10, 10});
    EXPECT_FALSE(c->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(tool.GetState(), 0);
}

TEST_F(CircleToolTest, ThreePointsWithARubberLineForTheFirstChord)
{
    Choose(tool, CircleTool::MODE_THREE_POINTS);
    auto* c = static_cast<GL_Circle*>(d.Click(0, 0).object());
    GL_Polygon* rubber = tool.GetRubberLine();
    ToolResult chord = d.Move(10, 0);
    EXPECT_EQ(chord.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(chord.object(), rubber);
    ExpectPoint(rubber->GetPoint(0), {0, 0});
    ExpectPoint(rubber->GetPoint(1), {10, 0});
    EXPECT_TRUE(d.Click(10, 0).IsEmpty()) << "the second click asks for nothing";

    // With both ends of the chord fixed, moves reshape the circle and no longer the rubber line.
    ToolResult fitted = d.Move(0, 10);
    EXPECT_EQ(fitted.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(fitted.object(), c);
    ExpectPoint(c->GetCentre(), {5, 5});
    EXPECT_NEAR(c->GetRadius(), std::sqrt(50.0), 1e-9);
    ExpectPoint(rubber->GetPoint(1), {10, 0}); // stays where it was

    EXPECT_TRUE(d.Move(20, 0).IsEmpty()) << "a point on the chord's line keeps the last fit";
    ExpectPoint(c->GetCentre(), {5, 5});
    EXPECT_EQ(d.Click(0, 10).flags, uint32_t(TOOLRES_REDRAW));
    ExpectPoint(c->GetCentre(), {5, 5});
    EXPECT_FALSE(c->TestFlags(OBJFLAG_BUILDING));
}

// A third point in line with the first two, with or without an earlier fit:
// the user is told, and the tool waits for another third point.
TEST_F(CircleToolTest, AClickInLineWithTheFirstTwoIsToldAndWaits)
{
    tooltest::FakeCanvas canvas;
    tooltest::TextLog status(canvas.obj, MUIA_Display_StatusText);
    tool.Activate(canvas.obj);
    Choose(tool, CircleTool::MODE_THREE_POINTS);
    // In the first round the in-line click comes with no circle fitted yet; in the second a move
    // to (0, 10) has already fitted one, which the click must not accept as the finished figure.
    for (bool movedFirst : {false, true}) {
        SCOPED_TRACE(movedFirst);
        auto* c = static_cast<GL_Circle*>(d.Click(0, 0).object());
        d.MoveClick(10, 0);
        if (movedFirst)
            d.Move(0, 10);
        EXPECT_TRUE(d.MoveClick(30, 0).IsEmpty());
        EXPECT_EQ(tool.GetState(), 2);
        EXPECT_TRUE(c->TestFlags(OBJFLAG_BUILDING));
        EXPECT_EQ(status.Last(), GetString(CATALOG_POINTS_IN_LINE));
        EXPECT_EQ(d.MoveClick(0, 10).flags, uint32_t(TOOLRES_REDRAW)) << "a click that fits finishes";
        ExpectPoint(c->GetCentre(), {5, 5});
        EXPECT_EQ(status.Last(), "") << "the status line is cleared";
    }
}

TEST_F(CircleToolTest, EllipseAxisParallelAndTilted)
{
    Choose(tool, CircleTool::MODE_ELLIPSE);
    auto* e = static_cast<GL_Ellipse*>(d.Click(10, 10).object());
    ASSERT_EQ(tool.GetObject(), e);
    // The second click sets both radii to its distance from the centre, 6. From then on the y
    // radius stays and the pointer's distance sets the x radius.
    EXPECT_EQ(d.MoveClick(10, 16).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_DOUBLE_EQ(e->GetRadiusX(), 6.0);
    EXPECT_DOUBLE_EQ(e->GetRadiusY(), 6.0);
    EXPECT_EQ(d.Move(10, 13).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_DOUBLE_EQ(e->GetRadiusX(), 3.0) << "any direction gives the second radius";
    EXPECT_DOUBLE_EQ(e->GetTilt(), 0.0);
    EXPECT_EQ(d.Click(14, 10).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_DOUBLE_EQ(e->GetRadiusX(), 4.0);
    EXPECT_DOUBLE_EQ(e->GetRadiusY(), 6.0);
    ExpectPoint(e->GetCentre(), {10, 10});

    ChooseMenuItem(tool, CircleTool::MENU_TILTED);
    ASSERT_TRUE(tool.IsTilted());
    auto* t = static_cast<GL_Ellipse*>(d.Click(0, 0).object());
    // This click fixes the y radius at 2. The move to (3, 3) then gives the x radius, the square
    // root of 9 + 9, and the tilt, an eighth of a turn.
    d.MoveClick(0, 2);
    d.Move(3, 3);
    EXPECT_NEAR(t->GetTilt(), M_PI / 4, 1e-12);
    EXPECT_NEAR(t->GetRadiusX(), std::sqrt(18.0), 1e-12);
    EXPECT_DOUBLE_EQ(t->GetRadiusY(), 2.0);
    d.Click(3, 3);
    // The menu item is a switch: choosing it a second time clears the flag.
    ChooseMenuItem(tool, CircleTool::MENU_TILTED);
    EXPECT_FALSE(tool.IsTilted());
}

TEST_F(CircleToolTest, MenuOnlyForEllipsesShowingTheTiltedFlag)
{
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    Choose(tool, CircleTool::MODE_THREE_POINTS);
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    Choose(tool, CircleTool::MODE_ELLIPSE);
    Object* menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Ellipse");
    const std::vector<tooltest::MenuEntry> expected = {{"Tilted Ellipse", 1}};
    EXPECT_EQ(tooltest::Entries(menu), expected);
    EXPECT_FALSE(XGET(ItemWithCode(menu, 1), MUIA_Menuitem_Checked));
    DisposeObject(menu);
}

TEST_F(CircleToolTest, BreakDiscardsInEveryMode)
{
    // The modes are walked by number, so one numbered above 3 would go untried until this bound is
    // raised.
    for (int32_t mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        Choose(tool, mode);
        // With nothing drawn there is nothing to discard, so the answer is empty.
        EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
        GL_Object* drawn = d.Click(1, 1).object();
        d.Move(4, 1);
        ToolResult broken = tool.Break(nullptr);
        EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
        EXPECT_EQ(broken.object(), drawn);
        EXPECT_EQ(tool.GetState(), 0);
    }
}

// A figure with too little given leaves the drawing; one that stands is
// finished before the new mode takes over.
TEST_F(CircleToolTest, ModeChangeWhileDrawingFinishesOrDiscards)
{
    BreakingCanvas canvas(&tool);
    tool.Activate(canvas.obj);
    Choose(tool, CircleTool::MODE_THREE_POINTS);
    // Two points alone fit no circle, so the change of mode sends this figure to the canvas as a
    // discard.
    GL_Object* unfitted = d.Click(0, 0).object();
    d.MoveClick(10, 0);
    Choose(tool, CircleTool::MODE_ELLIPSE);
    ASSERT_EQ(canvas.applied.size(), 1u);
    EXPECT_EQ(canvas.applied[0].flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(canvas.applied[0].object(), unfitted);
    EXPECT_EQ(tool.GetState(), 0);

    auto* e = static_cast<GL_Ellipse*>(d.Click(5, 5).object());
    // One click and one move are enough for an ellipse: the distance of 4 has set its radii. The
    // mode change therefore finishes it, and the canvas still counts the one discard from before.
    d.Move(5, 9);
    Choose(tool, CircleTool::MODE_CENTRE);
    EXPECT_EQ(canvas.applied.size(), 1u);
    EXPECT_FALSE(e->TestFlags(OBJFLAG_BUILDING));
    EXPECT_DOUBLE_EQ(e->GetRadiusX(), 4.0);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(d.Click(1, 1).flags, uint32_t(TOOLRES_CREATED));
    tool.Break(nullptr);
}

} // namespace
