/*
 * Draws arcs through a driver that sends the tool clicks and moves, and checks both the answer to
 * an event and the arc it leaves. In centre mode the clicks give centre, start and end, with one
 * more step when the elliptic flag is set; in three-point mode they give the two ends and then a
 * point on the arc. OBJFLAG_BUILDING marks a figure under way, and the click that finishes it
 * clears the flag and answers TOOLRES_REDRAW.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_Arc.h"
#include "model/GL_Polygon.h"
#include "model/Geometry.h"
#include "tools/ArcTool.h"
#include "tools/OptionBar.h"
#include "tools/ThreePointFit.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

class ArcToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogTextLookup();
        // The bar is reached through the class, not the tool object, so a button pressed in one
        // test would otherwise still be pressed in the next.
        ResetBar<ArcTool>(4);
        tool.Activate(nullptr);
    }

    GL_Arc* Start(Point p) { return static_cast<GL_Arc*>(d.Click(p.x, p.y).object()); }

    ArcTool tool;
    Driver d{tool};
};

// Angles run from the positive x axis towards the positive y axis, about (0, 10) at a quarter
// turn. The circle lies round the origin; a test with another centre adds it.
Point OnCircle(double angle, double r = 10.0)
{
    return {r * std::cos(angle), r * std::sin(angle)};
}

TEST_F(ArcToolTest, CentreStartAndEnd)
{
    GL_Arc* arc = Start({0, 0});
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(arc->GetDirection(), int32_t(ARCDIR_DECREASING));
    ExpectPoint(arc->GetArcCentre(), {0, 0});

    // Until the start is fixed, the rubber line from the centre stands in for the arc, in the
    // result as well as in GetObject().
    ToolResult radius = d.Move(10, 0);
    EXPECT_EQ(radius.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(radius.object(), tool.GetRubberLine());
    EXPECT_EQ(tool.GetObject(), tool.GetRubberLine());
    ExpectPoint(tool.GetRubberLine()->GetPoint(1), {10, 0});

    // Radius and start angle come from the click itself, (0, 10), and not from the last move to
    // (10, 0).
    ToolResult fixed = d.Click(0, 10);
    EXPECT_EQ(fixed.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(fixed.object(), arc);
    EXPECT_EQ(tool.GetObject(), arc);
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 10.0);
    EXPECT_DOUBLE_EQ(arc->GetRadiusY(), 10.0);
    EXPECT_NEAR(arc->GetStartAngle(), M_PI / 2, 1e-8);

    EXPECT_EQ(d.Move(-10, 0).flags, uint32_t(TOOLRES_CHANGED));
    // The click lies 20 from the centre, but for the end its direction alone counts: the angle
    // becomes pi and the radius stays 10.
    EXPECT_EQ(d.Click(-20, 0).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_NEAR(arc->GetEndAngle(), M_PI, 1e-8);
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 10.0) << "the end click does not change the radius";
    EXPECT_FALSE(arc->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(tool.GetState(), 0);
}

// Whichever way the pointer goes round the centre, the arc grows on that
// side, also beyond half a turn.
TEST_F(ArcToolTest, TheArcKeepsToTheSideThePointerTravelled)
{
    for (double way : {+1.0, -1.0}) {
        SCOPED_TRACE(way);
        GL_Arc* arc = Start({0, 0});
        d.MoveClick(10, 0);
        double travelled = 0.0;
        // Eleven steps of 0.5 radians end at 5.5, past half a turn (3.14) but short of a full one
        // (6.28). The sweep is signed, so the second round ends at -5.5.
        for (int step = 1; step <= 11; ++step) {
            travelled = way * 0.5 * step;
            const Point p = OnCircle(travelled);
            d.Move(p.x, p.y);
            EXPECT_NEAR(arc->SweepTo(arc->GetEndAngle()), travelled, 1e-9) << "after " << travelled;
        }
        const Point end = OnCircle(travelled);
        d.Click(end.x, end.y);
        tool.Break(nullptr);
    }
}

// Centre (25, 25), start (35, 25), a drag round to (25, 35): the quarter the
// pointer swept, not the three quarters on the other side.
TEST_F(ArcToolTest, ADraggedQuarterGivesThatQuarter)
{
    GL_Arc* arc = Start({25, 25});
    d.MoveClick(35, 25);
    for (double a = 0.1; a < M_PI / 2; a += 0.1) {
        const Point p = OnCircle(a);
        d.Move(25 + p.x, 25 + p.y);
    }
    d.MoveClick(25, 35);
    EXPECT_EQ(arc->GetDirection(), int32_t(ARCDIR_INCREASING));
    EXPECT_NEAR(arc->SweepTo(arc->GetEndAngle()), M_PI / 2, 1e-9);
    // Where the quarter ends the curve runs level, so a last sample up to 0.05 radians short of
    // the end can miss 0.5 in x (10 * 0.05) but hardly anything in y. Hence the one loose bound.
    EXPECT_NEAR(arc->GetBox().x1, 25.0, 0.6) << "the box samples the arc every 0.05 radians";
    EXPECT_NEAR(arc->GetBox().y1, 25.0, 0.01);
    EXPECT_NEAR(arc->GetBox().x2, 35.0, 0.01);
    EXPECT_NEAR(arc->GetBox().y2, 35.0, 0.01);
}

TEST_F(ArcToolTest, EllipticStepSetsTheRadiusAndTilt)
{
    ChooseMenuItem(tool, ArcTool::MENU_ELLIPTIC);
    ASSERT_TRUE(tool.IsElliptic());
    GL_Arc* arc = Start({0, 0});
    d.MoveClick(10, 0);
    // With the flag set, the click that would finish a circular arc leads to a further step, in
    // which the pointer's distance and direction from the centre give the x radius and the tilt:
    // (3, 4) gives 5 and atan2(4, 3).
    EXPECT_EQ(d.MoveClick(0, 10).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(tool.GetState(), ArcTool::kEllipticStep);
    EXPECT_EQ(d.Move(3, 4).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 5.0);
    EXPECT_NEAR(arc->GetTilt(), std::atan2(4.0, 3.0), 1e-12);
    EXPECT_EQ(d.Click(6, 8).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 10.0);
    EXPECT_DOUBLE_EQ(arc->GetRadiusY(), 10.0);
    EXPECT_FALSE(arc->TestFlags(OBJFLAG_BUILDING));
}

TEST_F(ArcToolTest, ThreePointsFromFirstToSecondThroughThePointer)
{
    Choose(tool, ArcTool::OPTION_THREE_POINTS);
    GL_Arc* arc = Start({0, 0});
    EXPECT_EQ(arc->GetDirection(), int32_t(ARCDIR_NONE));
    EXPECT_EQ(d.Move(10, 0).object(), tool.GetRubberLine());
    // The second click answers nothing, although the tool goes back from the rubber line to the
    // arc.
    EXPECT_TRUE(d.Click(10, 0).IsEmpty());
    EXPECT_EQ(tool.GetObject(), arc);
    EXPECT_TRUE(d.Move(20, 0).IsEmpty()) << "a point on the chord's line fits no circle";
    EXPECT_EQ(d.Move(5, 5).flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(d.Click(5, 5).flags, uint32_t(TOOLRES_REDRAW));
    ExpectPoint(arc->GetArcCentre(), {5, 0});
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 5.0);
    ExpectPoint(arc->GetStartPoint(), {0, 0}, 1e-7);
    ExpectPoint(arc->GetEndPoint(), {10, 0}, 1e-7);
    EXPECT_NEAR(arc->GetBox().y1, 0.0, 0.01) << "the arc bulges towards the pointer only";
    EXPECT_NEAR(arc->GetBox().y2, 5.0, 0.01);
    EXPECT_FALSE(arc->TestFlags(OBJFLAG_BUILDING));
}

TEST_F(ArcToolTest, AThirdPointInLineIsToldAndTheToolWaits)
{
    tooltest::FakeCanvas canvas;
    tooltest::TextLog status(canvas.obj, MUIA_Display_StatusText);
    tool.Activate(canvas.obj);
    Choose(tool, ArcTool::OPTION_THREE_POINTS);
    GL_Arc* arc = Start({0, 0});
    d.MoveClick(10, 0);
    // This move gives the arc a valid fit, so the in-line click that follows must not finish the
    // arc with that earlier circle.
    d.Move(5, 5);
    EXPECT_TRUE(d.MoveClick(20, 0).IsEmpty());
    EXPECT_EQ(tool.GetState(), 2);
    EXPECT_TRUE(arc->TestFlags(OBJFLAG_BUILDING)) << "no arc through points it does not pass";
    EXPECT_EQ(status.Last(), GetString(CATALOG_POINTS_IN_LINE));
    EXPECT_EQ(d.MoveClick(5, -5).flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_NEAR(arc->GetBox().y1, -5.0, 0.01);
    EXPECT_EQ(status.Last(), "");
}

TEST_F(ArcToolTest, ClosureTogglesReachNewAndFinishedArcs)
{
    OptionBar& bar = ArcTool::Options();
    GL_Arc* arc = Start({0, 0});
    d.MoveClick(10, 0);
    d.MoveClick(0, 10);
    EXPECT_EQ(arc->GetClosure(), int32_t(ARCCLOSE_OPEN));

    Choose(tool, ArcTool::OPTION_CHORD);
    EXPECT_EQ(tool.GetClosure(), int32_t(ARCCLOSE_CHORD));
    EXPECT_EQ(arc->GetClosure(), int32_t(ARCCLOSE_CHORD)) << "the finished arc follows";
    Choose(tool, ArcTool::OPTION_PIE);
    EXPECT_FALSE(tooltest::Selected(bar.Button(ArcTool::OPTION_CHORD))) << "the toggles exclude one another";
    EXPECT_EQ(arc->GetClosure(), int32_t(ARCCLOSE_PIE));
    EXPECT_EQ(Start({5, 5})->GetClosure(), int32_t(ARCCLOSE_PIE)) << "new arcs take the closure";
    tool.Break(nullptr);
    // Choosing the toggle that is already selected releases it, which leaves the closure open.
    Choose(tool, ArcTool::OPTION_PIE);
    EXPECT_EQ(tool.GetClosure(), int32_t(ARCCLOSE_OPEN));
}

TEST_F(ArcToolTest, MenuOffersTheEllipticFlagInCentreModeOnly)
{
    Object* menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Arc");
    const std::vector<tooltest::MenuEntry> centre = {{"Elliptic Arc", 1}};
    EXPECT_EQ(tooltest::Entries(menu), centre);
    DisposeObject(menu);

    ChooseMenuItem(tool, ArcTool::MENU_ELLIPTIC);
    Choose(tool, ArcTool::OPTION_THREE_POINTS);
    EXPECT_FALSE(tool.IsElliptic()) << "three points clear the elliptic flag";
    menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    // Three-point mode still builds a menu, but one without entries.
    EXPECT_TRUE(tooltest::Entries(menu).empty());
    DisposeObject(menu);
    EXPECT_EQ(tool.Activate(nullptr).kindMask(), 8u);
}

TEST_F(ArcToolTest, BreakDiscardsTheArc)
{
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
    for (int32_t option : {ArcTool::OPTION_CENTRE, ArcTool::OPTION_THREE_POINTS}) {
        SCOPED_TRACE(option);
        Choose(tool, option);
        GL_Arc* arc = Start({0, 0});
        // After this move the tool shows its rubber line, yet Break has to hand back the arc,
        // since that is the object to discard.
        d.Move(4, 0);
        ToolResult broken = tool.Break(nullptr);
        EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
        EXPECT_EQ(broken.object(), arc);
        EXPECT_EQ(tool.GetState(), 0);
    }
}

TEST_F(ArcToolTest, ModeChangeWhileDrawingFinishesOrDiscards)
{
    BreakingCanvas canvas(&tool);
    tool.Activate(canvas.obj);
    GL_Arc* noEnd = Start({0, 0});
    d.MoveClick(10, 0);
    // The start is fixed by now, so this move alone gives the arc an end, and the mode change can
    // keep it.
    d.Move(0, 10);
    Choose(tool, ArcTool::OPTION_THREE_POINTS);
    EXPECT_TRUE(canvas.applied.empty()) << "an arc with its end is finished";
    EXPECT_FALSE(noEnd->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(tool.GetState(), 0);

    // Two points without a third fit no circle, so this arc cannot stand and is handed to the
    // canvas to discard.
    GL_Arc* unfitted = Start({0, 0});
    d.MoveClick(10, 0);
    Choose(tool, ArcTool::OPTION_CENTRE);
    ASSERT_EQ(canvas.applied.size(), 1u);
    EXPECT_EQ(canvas.applied[0].flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(canvas.applied[0].object(), unfitted);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(tool.GetMode(), ArcTool::MODE_CENTRE);
}

} // namespace
