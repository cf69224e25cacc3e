/*
 * Checks LineTool's two-click drawing cycle by sending it events and reading the line it builds.
 * The first click creates a line with both ends on one point and moves the tool to state 1, moves
 * drag the second end, and the next click finishes the line and returns to state 0. A break, an
 * activation or an option change in between also ends the drawing, each with its own result. The
 * tool reports a new line once as created, and from then on the fixture is responsible for
 * deleting it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/GL_Line.h"
#include "tools/LineTool.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

class LineToolTest : public ::testing::Test {
protected:
    // Deletes discarded lines as well as finished ones. Waiting until the test body is over keeps
    // the pointers from Line() and the results usable.
    void TearDown() override
    {
        for (GL_Object* o : made)
            delete o;
    }

    ToolResult Send(ToolEvent e)
    {
        ToolResult r = tool.HandleInput(&e, &nothing);
        // Later results can carry the same pointer, so collecting on any other flag would delete a
        // line twice.
        if (r.Has(TOOLRES_CREATED))
            made.push_back(r.object());
        return r;
    }

    // Still gives the last line after it is finished, because the tool keeps it until the next
    // first click.
    GL_Line* Line() { return static_cast<GL_Line*>(tool.GetObject()); }

    LineTool tool;
    SnapCandidate nothing;
    std::vector<GL_Object*> made;
};

void ExpectEnds(GL_Line* line, Point start, Point end)
{
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetStart().x, start.x);
    EXPECT_DOUBLE_EQ(line->GetStart().y, start.y);
    EXPECT_DOUBLE_EQ(line->GetEnd().x, end.x);
    EXPECT_DOUBLE_EQ(line->GetEnd().y, end.y);
}

TEST_F(LineToolTest, ClickMoveClickDrawsALine)
{
    ToolResult first = Send(Click(10, 20));
    EXPECT_EQ(first.flags, uint32_t(TOOLRES_CREATED));
    ASSERT_EQ(first.object(), Line());
    EXPECT_EQ(Line()->GetType(), OBJTYPE_LINE);
    EXPECT_TRUE(Line()->TestFlags(OBJFLAG_BUILDING));
    ExpectEnds(Line(), {10, 20}, {10, 20});
    EXPECT_EQ(tool.GetState(), 1);

    ToolResult moved = Send(MoveTo(30, 25));
    EXPECT_EQ(moved.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(moved.object(), Line());
    ExpectEnds(Line(), {10, 20}, {30, 25});

    ToolResult done = Send(Click(40, 5));
    EXPECT_EQ(done.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(done.value, 0u);
    // The end comes from the finishing click itself, not from the last move at (30, 25).
    ExpectEnds(Line(), {10, 20}, {40, 5});
    EXPECT_FALSE(Line()->TestFlags(OBJFLAG_BUILDING));
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(tool.GetObject(), made.front()) << "the finished line stays the tool's object";

    BBox box = Line()->GetBox();
    EXPECT_DOUBLE_EQ(box.x1, 10);
    // The line was drawn upwards from y 20 to 5, and the box puts the smaller value first.
    EXPECT_DOUBLE_EQ(box.y1, 5);
    EXPECT_DOUBLE_EQ(box.x2, 40);
    EXPECT_DOUBLE_EQ(box.y2, 20);
}

TEST_F(LineToolTest, TwoClicksOnOnePointLeaveALineOfZeroLength)
{
    Send(Click(7, 7));
    EXPECT_EQ(Send(Click(7, 7)).flags, uint32_t(TOOLRES_REDRAW));
    ExpectEnds(Line(), {7, 7}, {7, 7});
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(LineToolTest, TheNextFirstClickStartsANewLine)
{
    Send(Click(1, 1));
    Send(Click(2, 2));
    // Saved now, because Line() returns the new line after the third click.
    GL_Object* first = Line();
    EXPECT_EQ(Send(Click(3, 3)).flags, uint32_t(TOOLRES_CREATED));
    EXPECT_NE(Line(), first);
    ExpectEnds(static_cast<GL_Line*>(first), {1, 1}, {2, 2});
}

TEST_F(LineToolTest, OtherEventsChangeNothing)
{
    // These events sit at (50, 50), away from the line at (10, 10), so one mistaken for a move
    // would show in the end point.
    const ToolEvent ignored[] = {
        Event(IDCMP_MOUSEBUTTONS, SELECTUP, 50, 50),
        Event(IDCMP_MOUSEBUTTONS, MENUDOWN, 50, 50),
        Event(IDCMP_MOUSEBUTTONS, MIDDLEDOWN, 50, 50),
        Event(IDCMP_INTUITICKS, 0, 50, 50),
        Event(IDCMP_RAWKEY, 0x45, 50, 50),
    };
    EXPECT_TRUE(Send(MoveTo(5, 5)).IsEmpty()) << "a move while idle";
    Send(Click(10, 10));
    for (const ToolEvent& e : ignored) {
        SCOPED_TRACE(e.eventClass);
        EXPECT_TRUE(Send(e).IsEmpty());
        ExpectEnds(Line(), {10, 10}, {10, 10});
        EXPECT_EQ(tool.GetState(), 1);
    }
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(LineToolTest, BreakDiscardsTheLineBeingDrawnOnly)
{
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty()) << "idle";
    Send(Click(10, 10));
    Send(MoveTo(20, 20));
    ToolResult broken = tool.Break(nullptr);
    EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
    // This is the pointer already in made, so the test need not free it again.
    EXPECT_EQ(broken.object(), made.front());
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty()) << "nothing left to discard";
    EXPECT_EQ(Send(Click(30, 30)).flags, uint32_t(TOOLRES_CREATED)) << "idle again";
}

TEST_F(LineToolTest, ActivationAsksForEveryKindAndResetsTheState)
{
    Send(Click(10, 10));
    ToolResult activated = tool.Activate(nullptr);
    // An exact match: the state is reset without the half-drawn line being reported as discarded.
    EXPECT_EQ(activated.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(activated.kindMask(), uint32_t(KINDMASK_ALL));
    EXPECT_EQ(tool.GetState(), 0);
}

// An option index reaching the tool (only another bar can send one) ends the
// drawing; the half-drawn line must not stay a building object for ever.
TEST_F(LineToolTest, AnOptionIndexFinishesTheLineAndIsStoredAsTheMode)
{
    FakeCanvas canvas;
    tool.Activate(canvas.obj);
    Send(Click(10, 10));
    Send(MoveTo(15, 12));
    tool.OptionChanged(3);
    EXPECT_EQ(tool.GetMode(), 3);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_FALSE(Line()->TestFlags(OBJFLAG_BUILDING));
    // The line keeps the end it had after the last move; no further click is needed.
    ExpectEnds(Line(), {10, 10}, {15, 12});
    EXPECT_EQ(canvas.log.refreshes, 1);
    EXPECT_EQ(Send(Click(30, 30)).flags, uint32_t(TOOLRES_CREATED));

    tool.OptionChanged(1);
    EXPECT_EQ(tool.GetState(), 0);
    // The click above began another line, so this change cuts a drawing short too and refreshes
    // once more.
    EXPECT_EQ(canvas.log.refreshes, 2);
}

TEST(LineToolWindowTest, ActivationClosesTheToolWindow)
{
    tooltest::BarRecordingApp shown;
    ASSERT_NE(shown.app, nullptr);
    Object* canvasObject = shown.canvas;
    {
        LineTool tool;
        tool.Activate(canvasObject);
    }
    // Exactly one bar change is expected, to no bar. The tool is already destroyed here, so
    // anything its destructor did would be counted too.
    EXPECT_EQ(shown.bars, (std::vector<Object*>{nullptr}));
}

} // namespace
