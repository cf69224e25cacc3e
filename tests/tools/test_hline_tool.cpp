/*
 * Drives the construction-line tool with synthetic clicks, moves and wheel events, and checks both
 * the results it returns and the preview or slicer it holds in between. Events go through the
 * fixture's Send, which supplies an empty snap candidate when a test gives none and takes
 * ownership of what a construction result carries. In the line modes a single click hands over the
 * preview itself and a new preview replaces it. In slicer mode the tool gathers centre, first ray
 * and last ray over successive clicks, so those tests depend on the order of their events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/Geometry.h"
#include "model/SnapEngine.h"
#include "tools/HLineTool.h"
#include "tools/OptionBar.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

// Stands in for a snap onto an outline at (x, y). The angle is the outline's heading in radians,
// from which the parallel and perpendicular modes derive their line.
SnapCandidate LineCandidate(double x, double y, double angle)
{
    SnapCandidate c;
    c.x = x;
    c.y = y;
    c.angle = angle;
    c.kind = SNAPKIND_LINE;
    return c;
}

// Tests work on a freshly activated tool with no slicer begun. The option bar is reached through a
// static accessor rather than through the tool, so SetUp resets it before activation, which keeps
// the mode the bar shows.
class HLineToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogTextLookup();
        ResetBar<HLineTool>(7);
        tool.Activate(nullptr);
    }

    // Sends one event; whatever the tool hands over is kept and freed here.
    ToolResult Send(ToolEvent e, SnapCandidate* caught = nullptr)
    {
        SnapCandidate nothing;
        // The tool gets the address of the local copy of the event, so a caller's event stays
        // unchanged. A null candidate becomes an empty one, which is how a test says that the
        // pointer is over nothing.
        ToolResult r = tool.HandleInput(&e, caught ? caught : &nothing);
        // A result flagged as a construction passes ownership to the caller. Storing it here keeps
        // r.object() valid for the rest of the test, so tests may inspect it but must not delete
        // it.
        if (r.Has(TOOLRES_CONSTRUCTION))
            handed.emplace_back(r.object());
        return r;
    }
    ToolResult Click(double x, double y, SnapCandidate* caught = nullptr)
    {
        return Send(tooltest::Click(x, y), caught);
    }
    ToolResult Move(double x, double y, SnapCandidate* caught = nullptr)
    {
        return Send(tooltest::MoveTo(x, y), caught);
    }
    ToolResult Wheel(uint32_t code) { return Send(tooltest::Event(IDCMP_RAWKEY, code, 0, 0)); }

    GL_HSlicer* HandedSlicer(const ToolResult& r)
    {
        // Compares the whole flag word, so a further flag beside the construction one fails too.
        // The cast gives null for any other object type, which callers check before dereferencing.
        EXPECT_EQ(r.flags, uint32_t(TOOLRES_CONSTRUCTION));
        return dynamic_cast<GL_HSlicer*>(r.object());
    }

    HLineTool tool;
    // Declared after the tool and therefore destroyed before it: objects handed over are freed
    // first, then the tool with whatever it still holds.
    std::vector<std::unique_ptr<GL_Object>> handed;
};

std::vector<double> Rays(const GL_HSlicer& slicer)
{
    std::vector<double> out;
    slicer.ForEachRay([&](double a) { out.push_back(a); });
    return out;
}

} // namespace

TEST_F(HLineToolTest, BarHasTheSevenModesAndActivationAsksForEverything)
{
    OptionBar& bar = HLineTool::Options();
    for (int32_t i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(bar.Button(i), nullptr);
        // Buttons 3 and 4 exist but start out disabled; the other five can be chosen at once.
        EXPECT_EQ(XGET(bar.Button(i), MUIA_Disabled), IPTR(i == 3 || i == 4));
    }
    EXPECT_EQ(bar.Button(8), nullptr);
    ToolResult activated = tool.Activate(nullptr);
    EXPECT_EQ(activated.flags, uint32_t(TOOLRES_REDRAW_ALL | TOOLRES_SNAPMASK));
    EXPECT_EQ(activated.kindMask(), 8u);
    EXPECT_EQ(tool.GetMode(), HLineTool::MODE_TANGENT);
    EXPECT_EQ(tool.GetObject(), nullptr);
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
}

TEST_F(HLineToolTest, ReactivationKeepsTheModeTheBarShows)
{
    Choose(tool, HLineTool::MODE_VERTICAL);
    tool.Activate(nullptr);
    EXPECT_EQ(tool.GetMode(), HLineTool::MODE_VERTICAL);
}

TEST_F(HLineToolTest, EachLineModeClickHandsOverItsLine)
{
    struct Case {
        const char* name;
        int32_t mode;
        bool withCandidate;
        bool handsOver;
        double angle;
        Point point;
    };
    // The candidate lies on an outline at (5, 6) heading 0.3; the click
    // itself is at (7, 8).
    const Case cases[] = {
        {"parallel", HLineTool::MODE_TANGENT, true, true, 0.3, {5, 6}},
        {"perpendicular", HLineTool::MODE_PERPENDICULAR, true, true, 0.3 + kHalfPi, {5, 6}},
        {"parallel at point", HLineTool::MODE_TANGENT_AT_POINT, true, true, 0.3, {5, 6}},
        {"perpendicular at point", HLineTool::MODE_PERPENDICULAR_AT_POINT, true, true, 0.3 + kHalfPi, {5, 6}},
        {"parallel over nothing", HLineTool::MODE_TANGENT, false, false, 0, {}},
        {"perpendicular over nothing", HLineTool::MODE_PERPENDICULAR, false, false, 0, {}},
        {"horizontal", HLineTool::MODE_HORIZONTAL, true, true, 0.0, {7, 8}},
        {"vertical", HLineTool::MODE_VERTICAL, false, true, kHalfPi, {7, 8}},
    };
    // Modes that follow an outline take the candidate's point and heading: a heading of 0.3 gives
    // 0.3 for parallel and 0.3 + pi/2, about 1.87, for perpendicular. Horizontal and vertical use
    // the click at (7, 8), and the horizontal case passes a candidate to show that it is ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool.OptionChanged(c.mode);
        SnapCandidate caught = LineCandidate(5, 6, 0.3);
        // Read after the mode change and before the click, so the comparison below shows that the
        // tool gives away this very object and not a copy.
        GL_HLine* preview = tool.GetPreview();
        ToolResult r = Click(7, 8, c.withCandidate ? &caught : nullptr);
        if (!c.handsOver) {
            EXPECT_TRUE(r.IsEmpty());
            EXPECT_EQ(tool.GetPreview(), preview);
            continue;
        }
        ASSERT_EQ(r.flags, uint32_t(TOOLRES_CONSTRUCTION));
        auto* line = dynamic_cast<GL_HLine*>(r.object());
        ASSERT_EQ(line, preview);
        EXPECT_NEAR(line->GetAngle(), c.angle, 1e-12);
        ExpectPoint(line->GetPoint(), c.point);
        EXPECT_EQ(line->GetVisible(), 1);
        // A fresh preview takes over.
        EXPECT_NE(tool.GetPreview(), nullptr);
        EXPECT_NE(tool.GetPreview(), line);
    }
}

TEST_F(HLineToolTest, PreviewFollowsAndHidesOverNothing)
{
    SnapCandidate caught = LineCandidate(1, 2, 0.5);
    ToolResult over = Move(1, 2.1, &caught);
    EXPECT_EQ(over.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(over.object(), tool.GetPreview());
    EXPECT_EQ(tool.GetPreview()->GetVisible(), 1);
    EXPECT_NEAR(tool.GetPreview()->GetAngle(), 0.5, 1e-12);

    ToolResult away = Move(40, 40);
    EXPECT_EQ(away.flags, uint32_t(TOOLRES_CHANGED));
    // The change is still reported when the preview disappears, but the result names no object.
    // The preview itself stays with the tool, hidden.
    EXPECT_EQ(away.object(), nullptr);
    EXPECT_EQ(tool.GetPreview()->GetVisible(), 0);

    // A point candidate is no outline to follow.
    SnapCandidate point = LineCandidate(1, 2, 0.5);
    point.kind = SNAPKIND_POINT;
    EXPECT_TRUE(Click(1, 2, &point).IsEmpty());
    // Even over a valid outline, releasing the button places nothing; the press has already done
    // the work.
    EXPECT_TRUE(Send(tooltest::Event(IDCMP_MOUSEBUTTONS, SELECTUP, 1, 2), &caught).IsEmpty());
}

TEST_F(HLineToolTest, PerpendicularToACaughtConstructionLine)
{
    GL_HLine existing;
    existing.SetPoint(0, 0);
    existing.SetAngle(kPi / 4);
    SnapEngine engine(nullptr);
    ToolEvent event;
    engine.Snap(&event); // sets the radius
    event.x = 20.3;
    event.y = 20;
    // The line belongs to no project, so it is asked directly to enter its candidate in the
    // engine. The nearest point to (20.3, 20) on the diagonal y = x has both coordinates at (20.3
    // + 20) / 2 = 20.15.
    existing.Catch(&event, &engine, nullptr);
    ASSERT_EQ(engine.GetCount(), 1u);
    SnapCandidate caught = engine.GetCandidates()[0];

    tool.OptionChanged(HLineTool::MODE_PERPENDICULAR);
    ToolResult r = Click(caught.x, caught.y, &caught);
    auto* line = dynamic_cast<GL_HLine*>(r.object());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetAngle(), kPi / 4 + kHalfPi, 1e-9);
    ExpectPoint(line->GetPoint(), {20.15, 20.15}, 1e-7);
}

TEST_F(HLineToolTest, ThreeClicksMakeARangeSlicerOfThreeSteps)
{
    Choose(tool, HLineTool::MODE_SLICER);
    EXPECT_TRUE(Move(10, 10).IsEmpty()); // no slicer yet
    EXPECT_TRUE(Click(10, 10).IsEmpty());
    GL_HSlicer* slicer = tool.GetSlicer();
    ASSERT_NE(slicer, nullptr);
    EXPECT_EQ(slicer->GetVisible(), 0);
    EXPECT_EQ(tool.GetState(), 1);

    ToolResult first = Move(20, 10);
    EXPECT_EQ(first.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(first.object(), slicer);
    EXPECT_EQ(slicer->GetVisible(), 1);
    EXPECT_TRUE(Click(20, 10).IsEmpty());
    // The wheel was not touched, so the second click sets the count to three.
    EXPECT_EQ(slicer->GetCount(), 3);
    Move(10, 20);
    GL_HSlicer* done = HandedSlicer(Click(10, 20));
    ASSERT_EQ(done, slicer);
    EXPECT_EQ(tool.GetSlicer(), nullptr);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(done->GetMode(), uint32_t(HSLICER_MODE_RANGE));
    EXPECT_EQ(done->GetDirection(), SLICERDIR_INCREASING);
    ExpectPoint(done->GetPoint(), {10, 10});
    // Three steps over the quarter turn are pi/6 each, and a range has a ray at both ends: 0,
    // pi/6, pi/3 and pi/2, four rays in all.
    auto rays = Rays(*done);
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_NEAR(rays[0], 0, 1e-9);
    EXPECT_NEAR(rays[1], kPi / 6, 1e-9);
    EXPECT_NEAR(rays[3], kHalfPi, 1e-9);
}

// A full circle needs no last ray, so the second click completes it. The count starts at 1 and two
// notches bring it to 3. In a full circle the end falls on the start, so three steps give three
// rays, not the four of a range.
TEST_F(HLineToolTest, WheelAndFullCircleHandOverAtTheSecondClick)
{
    Choose(tool, HLineTool::MODE_SLICER);
    EXPECT_TRUE(Wheel(RAWKEY_WHEEL_UP).IsEmpty()); // no slicer yet
    Click(0, 0);
    Move(5, 0);
    EXPECT_EQ(Wheel(RAWKEY_WHEEL_UP).object(), tool.GetSlicer());
    Wheel(RAWKEY_WHEEL_UP);
    ChooseMenuItem(tool, HLineTool::MENUID_FULL_CIRCLE);
    EXPECT_TRUE(tool.IsFullCircle());
    GL_HSlicer* slicer = HandedSlicer(Click(5, 0));
    ASSERT_NE(slicer, nullptr);
    EXPECT_EQ(slicer->GetCount(), 3);
    EXPECT_EQ(slicer->GetMode(), uint32_t(HSLICER_MODE_FULLCIRCLE));
    EXPECT_EQ(Rays(*slicer).size(), 3u);
}

// Choosing a count does not shorten a range, which still needs its last ray. The count runs 1, 2,
// 3, 2, and the second click leaves the 2 alone.
TEST_F(HLineToolTest, WheelAloneWaitsForTheThirdClick)
{
    Choose(tool, HLineTool::MODE_SLICER);
    Click(0, 0);
    Wheel(RAWKEY_WHEEL_UP);
    Wheel(RAWKEY_WHEEL_UP);
    Wheel(RAWKEY_WHEEL_DOWN);
    EXPECT_TRUE(Click(5, 0).IsEmpty());
    EXPECT_EQ(tool.GetSlicer()->GetCount(), 2);
    ASSERT_NE(HandedSlicer(Click(0, 5)), nullptr);
}

TEST_F(HLineToolTest, FullCircleChoiceTurnsTheSlicerOverAndBack)
{
    Choose(tool, HLineTool::MODE_SLICER);
    Click(0, 0);
    ChooseMenuItem(tool, HLineTool::MENUID_FULL_CIRCLE);
    EXPECT_EQ(tool.GetSlicer()->GetMode(), uint32_t(HSLICER_MODE_FULLCIRCLE));
    ChooseMenuItem(tool, HLineTool::MENUID_FULL_CIRCLE);
    EXPECT_FALSE(tool.IsFullCircle());
    EXPECT_EQ(tool.GetSlicer()->GetMode(), uint32_t(HSLICER_MODE_RANGE));
}

TEST_F(HLineToolTest, DraggingPastTheFirstRayFlipsTheDirection)
{
    Choose(tool, HLineTool::MODE_SLICER);
    Click(0, 0);
    Move(10, 0); // first ray at 0
    Click(10, 0);
    GL_HSlicer* slicer = tool.GetSlicer();
    // Round through increasing angles: the fan stays on that side.
    Move(10, 1);
    EXPECT_EQ(slicer->GetDirection(), SLICERDIR_INCREASING);
    Move(0, 10);
    EXPECT_EQ(slicer->GetDirection(), SLICERDIR_INCREASING);
    // Back across the first ray: the fan fills the other side.
    Move(10, 1);
    // Successive moves at (10, 1) and (10, -1) lie just either side of the first ray at 0, and
    // that crossing is what turns the direction. The rays then run from the pointer's angle up to
    // the first ray, so the first ray comes last.
    Move(10, -1);
    EXPECT_EQ(slicer->GetDirection(), SLICERDIR_DECREASING);
    auto rays = Rays(*slicer);
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_NEAR(rays.front(), VectorAngle(10, -1), 1e-9);
    EXPECT_NEAR(rays.back(), 0, 1e-9);
}

TEST_F(HLineToolTest, SwitchingOptionsAbandonsTheSlicer)
{
    Choose(tool, HLineTool::MODE_SLICER);
    Click(0, 0);
    GL_HSlicer* unfinished = tool.GetSlicer();
    Choose(tool, HLineTool::MODE_HORIZONTAL);
    Choose(tool, HLineTool::MODE_SLICER);
    EXPECT_EQ(tool.GetState(), 0);
    // Leaving the mode resets the state to 0 but does not remove the slicer object: a move still
    // reports it. The next click counts as a first click again and puts the centre at (3, 3).
    EXPECT_EQ(Move(3, 3).object(), unfinished);
    EXPECT_TRUE(Click(3, 3).IsEmpty());
    EXPECT_EQ(tool.GetState(), 1);
    EXPECT_NE(tool.GetSlicer(), nullptr);
    ExpectPoint(tool.GetSlicer()->GetPoint(), {3, 3});
}

TEST_F(HLineToolTest, WheelKeepsTheCountWithinTheSlicersBound)
{
    Choose(tool, HLineTool::MODE_SLICER);
    Click(0, 0);
    // From a count of 1, the bound is reached after kMaxCount - 1 notches, and the remaining 41
    // must have no effect. The downward loop overshoots its lower limit of 1 in the same way.
    for (int32_t i = 0; i < GL_HSlicer::kMaxCount + 40; ++i)
        Wheel(RAWKEY_WHEEL_UP);
    EXPECT_EQ(tool.GetSlicer()->GetCount(), GL_HSlicer::kMaxCount);
    for (int32_t i = 0; i < GL_HSlicer::kMaxCount + 40; ++i)
        Wheel(RAWKEY_WHEEL_DOWN);
    EXPECT_EQ(tool.GetSlicer()->GetCount(), 1) << "the wheel never leaves a slicer without rays";
    EXPECT_FALSE(Rays(*tool.GetSlicer()).empty());
    // A count still at 1 is treated as not chosen, so the second click raises it to three. That
    // happens only at this click: wheeled down to 1 again afterwards, the count stays there
    // through the third.
    Click(10, 0);
    EXPECT_EQ(tool.GetSlicer()->GetCount(), 3) << "the usual three steps";
    Move(0, 10);
    for (int i = 0; i < 5; ++i)
        Wheel(RAWKEY_WHEEL_DOWN);
    GL_HSlicer* slicer = HandedSlicer(Click(0, 10));
    ASSERT_NE(slicer, nullptr);
    EXPECT_EQ(slicer->GetCount(), 1);
    EXPECT_EQ(Rays(*slicer).size(), 2u) << "one step: a ray at either end";
}

TEST_F(HLineToolTest, ReactivationTakesUpThePreviewItHolds)
{
    GL_HLine* preview = tool.GetPreview();
    // Hiding the preview first makes the visibility check meaningful: activation has to show the
    // same object again, not create another.
    Move(4, 4); // over nothing: hidden
    tool.Activate(nullptr);
    EXPECT_EQ(tool.GetPreview(), preview);
    EXPECT_EQ(preview->GetVisible(), 1);
}
