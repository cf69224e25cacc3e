/*
 * Drives a RectangleTool with made-up clicks and moves and checks the corners, result flags and
 * state that follow. Draw runs a click, a move and a click and hands back the rectangle, whose
 * corners ExpectCorners compares. An option lives in two places, the button of the shared bar and
 * the tool itself, so Choose changes both. The bar outlives a single test, which is why SetUp
 * resets it, while the fixture's tool is new for each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/GL_Rectangle.h"
#include "tools/OptionBar.h"
#include "tools/RectangleTool.h"
#include "tools/ToolMenu.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

class RectangleToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureToolClasses();
        RectangleTool builder;
        // A throwaway tool is activated without a canvas, so the fixture's own tool still has its
        // initial state when the test body starts.
        builder.Activate(nullptr);
        // The bar is shared by every test: back to two corners, not square.
        OptionBar& bar = RectangleTool::Options();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a
        // bar.
        ASSERT_NE(bar.Bar(), nullptr);
        // nnset sends no notification, so the reset does not look like a user's choice. Each
        // button is set by itself, since the test before may have left another combination.
        nnset(bar.Button(1), MUIA_Selected, TRUE);
        nnset(bar.Button(2), MUIA_Selected, FALSE);
        nnset(bar.Button(3), MUIA_Selected, FALSE);
    }

    void TearDown() override
    {
        // The fixture owns what the tool creates. The tool is destroyed after this, so its
        // destructor must not touch a rectangle it still points to.
        for (GL_Object* o : made)
            delete o;
    }

    // The event is taken by value so that a temporary from Click or MoveTo has an address to pass
    // on.
    ToolResult Send(ToolEvent e) { return tool.HandleInput(&e, &nothing); }

    // Needs an idle tool, because the rectangle is taken from the result of the first click and
    // only a click that starts a drawing creates one.
    GL_Rectangle* Draw(Point from, Point to)
    {
        ToolResult first = Send(Click(from.x, from.y));
        auto* r = static_cast<GL_Rectangle*>(first.object());
        made.push_back(r);
        Send(MoveTo(to.x, to.y));
        Send(Click(to.x, to.y));
        return r;
    }

    // The button is pressed before the tool is told, so both agree once the call returns. Choosing
    // the square option a second time turns it off again.
    void Choose(int32_t option)
    {
        Object* button = RectangleTool::Options().Button(option);
        Press(button);
        tool.OptionChanged(option);
    }

    RectangleTool tool;
    SnapCandidate nothing;
    std::vector<GL_Object*> made;
};

// Compares the corners as stored, not as a sorted box: a drag towards smaller coordinates leaves
// corner 2 below corner 1 in value.
void ExpectCorners(GL_Rectangle* r, Point c1, Point c2)
{
    EXPECT_DOUBLE_EQ(r->GetCorner1().x, c1.x);
    EXPECT_DOUBLE_EQ(r->GetCorner1().y, c1.y);
    EXPECT_DOUBLE_EQ(r->GetCorner2().x, c2.x);
    EXPECT_DOUBLE_EQ(r->GetCorner2().y, c2.y);
}

struct CornerCase {
    const char* what;
    // Serves both as the option index given to Choose and as the value expected from GetMode, so
    // the two numberings have to match.
    int32_t mode;
    bool square;
    Point start;
    Point pointer;
    Point corner1;
    Point corner2;
};

// From the centre, the pointer's offset is mirrored: (25, 25) to (35, 30) is (+10, +5), so corner
// 1 is (15, 20). A square takes the offset of larger magnitude, with its sign, for both axes: (40,
// 40) to (37, 48) is (-3, +8), so corner 2 is (48, 48) although x went the other way.
const CornerCase kCornerCases[] = {
    {"two corners", 1, false, {15, 15}, {35, 25}, {15, 15}, {35, 25}},
    {"centre and corner", 2, false, {25, 25}, {35, 30}, {15, 20}, {35, 30}},
    {"centre, drag (+10, +5) gives 20 x 10", 2, false, {50, 50}, {60, 55}, {40, 45}, {60, 55}},
    {"square, x the larger", 1, true, {15, 15}, {25, 19}, {15, 15}, {25, 25}},
    {"square, y the larger and x negative", 1, true, {40, 40}, {37, 48}, {40, 40}, {48, 48}},
    {"square, up and right", 1, true, {40, 40}, {44, 30}, {40, 40}, {30, 30}},
    {"square from the centre", 2, true, {20, 20}, {24, 22}, {16, 16}, {24, 24}},
    {"zero size", 1, false, {5, 5}, {5, 5}, {5, 5}, {5, 5}},
};

TEST_F(RectangleToolTest, OptionsGiveTheirCorners)
{
    for (const CornerCase& c : kCornerCases) {
        SCOPED_TRACE(c.what);
        Choose(c.mode);
        // One tool runs through all the cases and keeps the square setting of the case before, so
        // the toggle is pressed only when it differs.
        if (c.square != tool.IsSquare())
            Choose(RectangleTool::OPTION_SQUARE);
        ASSERT_EQ(tool.GetMode(), c.mode);
        ASSERT_EQ(tool.IsSquare(), c.square);
        GL_Rectangle* r = Draw(c.start, c.pointer);
        ExpectCorners(r, c.corner1, c.corner2);
    }
}

TEST_F(RectangleToolTest, ClickMoveClickProtocol)
{
    ToolResult first = Send(Click(10, 10));
    ASSERT_EQ(first.flags, uint32_t(TOOLRES_CREATED));
    auto* r = static_cast<GL_Rectangle*>(first.object());
    made.push_back(r);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetType(), OBJTYPE_RECTANGLE);
    EXPECT_TRUE(r->TestFlags(OBJFLAG_BUILDING));
    ExpectCorners(r, {10, 10}, {10, 10});
    EXPECT_EQ(tool.GetState(), 1);
    EXPECT_EQ(tool.GetObject(), r);

    ToolResult moved = Send(MoveTo(14, 12));
    EXPECT_EQ(moved.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(moved.object(), r);
    ExpectCorners(r, {10, 10}, {14, 12});

    // The click lies away from the last move, which shows that the click itself sets the final
    // corner.
    ToolResult done = Send(Click(16, 13));
    EXPECT_EQ(done.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(done.value, 0u);
    EXPECT_FALSE(r->TestFlags(OBJFLAG_BUILDING));
    ExpectCorners(r, {10, 10}, {16, 13});
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(tool.GetObject(), r) << "the finished rectangle stays the tool's object";

    EXPECT_TRUE(Send(MoveTo(30, 30)).IsEmpty()) << "a move while idle asks for nothing";
    ExpectCorners(r, {10, 10}, {16, 13});
}

TEST_F(RectangleToolTest, OtherEventsChangeNothing)
{
    ToolResult first = Send(Click(10, 10));
    made.push_back(first.object());
    Send(MoveTo(12, 12));
    // These events lie at (20, 20), away from the last move at (12, 12), so one wrongly taken for
    // a move would shift corner 2.
    const ToolEvent ignored[] = {
        Event(IDCMP_MOUSEBUTTONS, SELECTUP, 20, 20),
        Event(IDCMP_MOUSEBUTTONS, MENUDOWN, 20, 20),
        Event(IDCMP_MOUSEBUTTONS, MIDDLEDOWN, 20, 20),
        Event(IDCMP_INTUITICKS, 0, 20, 20),
        Event(IDCMP_RAWKEY, 0x45, 20, 20),
        Event(IDCMP_RAWKEY, RAWKEY_WHEEL_UP, 20, 20),
    };
    for (ToolEvent e : ignored) {
        SCOPED_TRACE(e.eventClass * 1000 + e.code);
        EXPECT_TRUE(tool.HandleInput(&e, &nothing).IsEmpty());
        EXPECT_EQ(tool.GetState(), 1);
        ExpectCorners(static_cast<GL_Rectangle*>(first.object()), {10, 10}, {12, 12});
    }
}

TEST_F(RectangleToolTest, BreakDiscardsOnlyWhileDrawing)
{
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
    ToolResult first = Send(Click(10, 10));
    made.push_back(first.object());
    Send(MoveTo(20, 20));
    // The tool lets go of the rectangle and hands it back without deleting it; it is still in the
    // list that TearDown frees, once.
    ToolResult broken = tool.Break(nullptr);
    EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(broken.object(), first.object());
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_TRUE(tool.Break(nullptr).IsEmpty());
    EXPECT_EQ(Send(Click(1, 1)).flags, uint32_t(TOOLRES_CREATED)) << "the next click starts anew";
    made.push_back(tool.GetObject());
}

TEST_F(RectangleToolTest, BreakFromTheContextMenuDiscardsTheHalfDrawnRectangle)
{
    ToolResult first = Send(Click(10, 10));
    made.push_back(first.object());
    Object* menu = BuildToolContextMenu(&tool);
    ASSERT_NE(menu, nullptr);
    std::vector<Object*> items = Members(menu);
    ASSERT_EQ(items.size(), 1u);
    ToolResult chosen = ChooseToolMenuItem(&tool, nullptr, items[0]);
    EXPECT_EQ(chosen.flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(chosen.object(), first.object());
    EXPECT_EQ(tool.GetState(), 0);
    DisposeObject(menu);
}

TEST_F(RectangleToolTest, ActivationAsksForEveryKindAndKeepsTheState)
{
    ToolResult activated = tool.Activate(nullptr);
    EXPECT_EQ(activated.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(activated.kindMask(), 8u);
    ToolResult first = Send(Click(10, 10));
    made.push_back(first.object());
    // Activating again in the middle of a drawing must not throw the drawing away.
    tool.Activate(nullptr);
    EXPECT_EQ(tool.GetState(), 1);
}

TEST_F(RectangleToolTest, ActivationTakesTheOptionsTheSharedBarShows)
{
    OptionBar& bar = RectangleTool::Options();
    Press(bar.Button(2));
    Press(bar.Button(3));
    // The presses above were not passed on to the tool, so activation is what makes it read the
    // bar.
    tool.Activate(nullptr);
    EXPECT_EQ(tool.GetMode(), RectangleTool::MODE_CENTRE);
    EXPECT_TRUE(tool.IsSquare());
}

TEST_F(RectangleToolTest, SquareToggleInTheMiddleAppliesAtTheNextMove)
{
    ToolResult first = Send(Click(15, 15));
    auto* r = static_cast<GL_Rectangle*>(first.object());
    made.push_back(r);
    Send(MoveTo(25, 19));
    ExpectCorners(r, {15, 15}, {25, 19});
    Choose(RectangleTool::OPTION_SQUARE);
    EXPECT_EQ(tool.GetState(), 1) << "the square toggle does not end the drawing";
    // The pointer has not moved, yet the corner is worked out again: the offset (+10, +4) now
    // counts as +10 on both axes.
    Send(MoveTo(25, 19));
    ExpectCorners(r, {15, 15}, {25, 25});
}

TEST_F(RectangleToolTest, ModeChangeInTheMiddleFinishesTheRectangleFirst)
{
    // Declared before the tool, so the canvas is still there when the tool is destroyed.
    FakeCanvas canvas;
    RectangleTool drawing;
    drawing.Activate(canvas.obj);
    ToolEvent down = Click(15, 15);
    ToolResult first = drawing.HandleInput(&down, &nothing);
    auto* r = static_cast<GL_Rectangle*>(first.object());
    made.push_back(r);
    ToolEvent move = MoveTo(35, 25);
    drawing.HandleInput(&move, &nothing);

    drawing.OptionChanged(RectangleTool::OPTION_CENTRE);
    EXPECT_EQ(drawing.GetMode(), RectangleTool::MODE_CENTRE);
    EXPECT_EQ(drawing.GetState(), 0);
    EXPECT_FALSE(r->TestFlags(OBJFLAG_BUILDING));
    ExpectCorners(r, {15, 15}, {35, 25});
    EXPECT_EQ(canvas.log.refreshes, 1) << "the finished rectangle is drawn in full";

    ToolEvent later = MoveTo(50, 50);
    EXPECT_TRUE(drawing.HandleInput(&later, &nothing).IsEmpty()) << "the old rectangle is not taken up again";
    ExpectCorners(r, {15, 15}, {35, 25});
}

TEST_F(RectangleToolTest, OptionIndexesOutsideTheBarChangeNothing)
{
    ToolResult first = Send(Click(10, 10));
    made.push_back(first.object());
    // The bar's indexes run from 1 to 3, so 0 and 4 test the values just outside.
    for (int32_t index : {0, 4, -1, 99}) {
        tool.OptionChanged(index);
        EXPECT_EQ(tool.GetMode(), RectangleTool::MODE_TWO_CORNERS);
        EXPECT_FALSE(tool.IsSquare());
        EXPECT_EQ(tool.GetState(), 1);
    }
    tool.OptionChanged(RectangleTool::OPTION_TWO_CORNERS);
    EXPECT_EQ(tool.GetState(), 1) << "choosing the mode in force ends nothing";
}

TEST_F(RectangleToolTest, OptionBarHoldsTheThreeButtonsInOrder)
{
    OptionBar& bar = RectangleTool::Options();
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(bar.Button(1), MUIA_Dtpic_Name)), "PROGDIR:images/rect_2p");
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(bar.Button(2), MUIA_Dtpic_Name)), "PROGDIR:images/rect_mp");
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(bar.Button(3), MUIA_Dtpic_Name)), "PROGDIR:images/rect_sq");
    EXPECT_EQ(XGET(bar.Button(1), MUIA_ToolButton_Group), 1u);
    EXPECT_EQ(XGET(bar.Button(2), MUIA_ToolButton_Group), 1u);
    // Group 0 leaves the square button out of the exclusion between the two mode buttons, so it
    // combines with either.
    EXPECT_EQ(XGET(bar.Button(3), MUIA_ToolButton_Group), 0u);
    EXPECT_EQ(XGET(bar.Button(3), MUIA_InputMode), IPTR(MUIV_InputMode_Toggle));
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(XGET(bar.Button(i), MUIA_ToolButton_Index), IPTR(i));
    EXPECT_EQ(XGET(bar.Bar(), MUIA_Group_Columns), 2u);
}

} // namespace
