/*
 * Takes an AlignTool through choosing rectangles, asking for a reference and aligning, and checks
 * the corners, state and choice it leaves behind. A click whose candidate has an owner puts that
 * object into the choice or takes it out again. The menu item then moves the tool from
 * STATE_CHOOSING to STATE_REFERENCE, and the next click that catches a point aligns the chosen
 * objects on it and empties the choice. The candidates are made by hand, so the results do not
 * depend on real snapping. The option bar is shared between tool instances, so the fixture resets
 * it before activating its tool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "ui/PrivateIds.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "platform/Utility.h"
#include "tools/AlignTool.h"
#include "tools/OptionBar.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

struct Box {
    double x1, y1, x2, y2;
};

Box BoxOf(GL_Object& object)
{
    const Point p1 = object.GetP1();
    const Point p2 = object.GetP2();
    return {p1.x, p1.y, p2.x, p2.y};
}

void ExpectBox(GL_Object& object, const Box& expected)
{
    const Box got = BoxOf(object);
    EXPECT_DOUBLE_EQ(got.x1, expected.x1);
    EXPECT_DOUBLE_EQ(got.y1, expected.y1);
    EXPECT_DOUBLE_EQ(got.x2, expected.x2);
    EXPECT_DOUBLE_EQ(got.y2, expected.y2);
}

// The owner is what a click chooses; with a null owner the candidate is a bare place, which still
// serves as a reference.
SnapCandidate PointOf(GL_Object* owner, double x, double y)
{
    SnapCandidate c;
    c.owner = owner;
    c.x = x;
    c.y = y;
    c.kind = SNAPKIND_POINT;
    return c;
}

// A canvas that shows a drawing and keeps the object it was told to frame.
class DrawingCanvas {
public:
    explicit DrawingCanvas(GL_Object* project)
    {
        MUI_CustomClass* mcc = tooltest::ShowingCanvasClass();
        obj = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        // Points straight into the object's instance data, so a test can read the framed object or
        // swap the drawing without sending a message. It is valid only until the destructor
        // disposes of the object.
        data = static_cast<tooltest::ShowingCanvasData*>(INST_DATA(mcc->mcc_Class, obj));
        *data = {project, nullptr, nullptr, 0};
    }
    ~DrawingCanvas() { DisposeObject(obj); }
    DrawingCanvas(const DrawingCanvas&) = delete;
    DrawingCanvas& operator=(const DrawingCanvas&) = delete;

    Object* obj = nullptr;
    tooltest::ShowingCanvasData* data = nullptr;
};

class AlignToolTest : public ::testing::Test {
protected:
    AlignToolTest()
    {
        small.SetCorner1(10.0, 10.0);
        small.SetCorner2(20.0, 30.0);
        large.SetCorner1(40.0, 50.0);
        large.SetCorner2(80.0, 70.0);
        project.Add(&small);
        project.Add(&large);
        project.SetModified(0);
    }

    void SetUp() override
    {
        RegisterCatalogTextLookup();
        // Must come before Activate, which takes its mode from the bar: a button left pressed by
        // an earlier test would otherwise decide the alignment here.
        ResetBar<AlignTool>(6);
        tool.Activate(nullptr);
    }

    ToolResult Click(SnapCandidate caught)
    {
        ToolEvent e = tooltest::Click(caught.x, caught.y);
        return tool.HandleInput(&e, &caught);
    }
    // Toggles, so a second call for the same object takes it out of the choice. The position does
    // not matter while choosing: (0, 0) lies outside both rectangles.
    void ChooseObject(GL_Object* object) { Click(PointOf(object, 0.0, 0.0)); }
    // Needs at least one chosen object, since the tool builds no menu for an empty choice. A
    // failed ASSERT leaves only this helper, not the calling test, and the unique_ptr still
    // disposes of the menu.
    void AskForReference()
    {
        std::unique_ptr<Object, void (*)(Object*)> menu(tool.BuildContextMenu(), [](Object* m) { DisposeObject(m); });
        ASSERT_NE(menu, nullptr);
        Object* item = ItemWithCode(menu.get(), AlignTool::MENUID_ALIGN_TO);
        ASSERT_NE(item, nullptr);
        tool.MenuChoice(item);
        EXPECT_EQ(tool.GetState(), AlignTool::STATE_REFERENCE);
    }

    // Declared before the drawing, which refers to them, so they outlive it.
    GL_Rectangle small;
    GL_Rectangle large;
    GL_Project project{"test.svg", 210.0, 297.0};
    // The fixture owns the layer that the rectangles are added to. Declared after the project, it
    // is destroyed before it.
    std::unique_ptr<GL_Object> layer{project.GetActiveLayer()};
    AlignTool tool;
};

// The boxes are the expected results. With the reference at x 50, MODE_H_CENTRE puts the 10 wide
// small one at 45 to 55 and the 40 wide large one at 30 to 70, leaving y alone. MODE_BOTTOM brings
// y2 to 40 and MODE_TOP brings y1 there, so the bottom is the larger y.
struct AlignCase {
    int32_t option;
    Box small;
    Box large;
};

// Both rectangles chosen, the reference at (50, 40); each keeps its size.
const AlignCase kAlignCases[] = {
    {AlignTool::MODE_LEFT, {50, 10, 60, 30}, {50, 50, 90, 70}},
    {AlignTool::MODE_BOTTOM, {10, 20, 20, 40}, {40, 20, 80, 40}},
    {AlignTool::MODE_RIGHT, {40, 10, 50, 30}, {10, 50, 50, 70}},
    {AlignTool::MODE_TOP, {10, 40, 20, 60}, {40, 40, 80, 60}},
    {AlignTool::MODE_H_CENTRE, {45, 10, 55, 30}, {30, 50, 70, 70}},
    {AlignTool::MODE_V_CENTRE, {10, 30, 20, 50}, {40, 30, 80, 50}},
};

TEST_F(AlignToolTest, EachAlignmentMovesTheChosenObjectsOntoTheReference)
{
    for (const AlignCase& c : kAlignCases) {
        SCOPED_TRACE(c.option);
        // The case before has moved both rectangles, so they go back to their starting corners.
        // The tool needs no such reset, because a finished alignment leaves it choosing with an
        // empty choice.
        small.SetCorner1(10.0, 10.0);
        small.SetCorner2(20.0, 30.0);
        large.SetCorner1(40.0, 50.0);
        large.SetCorner2(80.0, 70.0);
        project.SetModified(0);
        Choose(tool, c.option);
        EXPECT_EQ(tool.GetMode(), c.option);

        ChooseObject(&small);
        ChooseObject(&large);
        AskForReference();
        const ToolResult r = Click(PointOf(nullptr, 50.0, 40.0));

        EXPECT_EQ(r.flags, uint32_t(TOOLRES_REDRAW));
        ExpectBox(small, c.small);
        ExpectBox(large, c.large);
        EXPECT_NE(project.IsModified(), 0);
        EXPECT_EQ(tool.GetState(), AlignTool::STATE_CHOOSING);
        EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    }
}

TEST_F(AlignToolTest, ActivationEmptiesTheChoiceAndAsksForNoGridSnapping)
{
    ChooseObject(&small);
    // Brings the tool into STATE_REFERENCE first; a fresh one is already choosing, and the state
    // check below would prove nothing.
    AskForReference();
    const ToolResult r = tool.Activate(nullptr);
    EXPECT_EQ(r.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(r.kindMask(), uint32_t(SNAPKIND_GRID));
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    EXPECT_EQ(tool.GetState(), AlignTool::STATE_CHOOSING);
}

// The bar is shared by every canvas: a tool activated while it shows another
// alignment than the first does what the bar shows.
TEST_F(AlignToolTest, ActivationTakesUpTheAlignmentTheBarShows)
{
    Choose(tool, AlignTool::MODE_TOP);
    AlignTool other;
    // This tool never hears OptionChanged, so its mode can only come from the bar during
    // activation.
    other.Activate(nullptr);
    EXPECT_EQ(other.GetMode(), AlignTool::MODE_TOP);
}

TEST_F(AlignToolTest, ClickingAnObjectTwiceUnchoosesItAndTheMenuGoes)
{
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    ChooseObject(&small);
    EXPECT_EQ(tool.Chosen().Contains(&small, 0), 1);
    ChooseObject(&small);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    EXPECT_EQ(small.GetParent(), layer.get()); // the choice never takes the object
}

TEST_F(AlignToolTest, MenuOffersAlignToWhileObjectsAreChosen)
{
    ChooseObject(&small);
    Object* menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), GetString(AlignTool::CATALOG_MENU_ALIGN));
    // Comparing the whole list also catches an extra item or a changed code.
    const std::vector<tooltest::MenuEntry> expected = {{GetString(AlignTool::CATALOG_ALIGN_TO), 1}};
    EXPECT_EQ(tooltest::Entries(menu), expected);
    DisposeObject(menu);
}

TEST_F(AlignToolTest, ClicksThatCatchNothingChangeNothing)
{
    SnapCandidate nothing;
    Click(nothing);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);

    ChooseObject(&small);
    AskForReference();
    // A null owner alone does not make a click miss: PointOf(nullptr, ...) is accepted as a
    // reference elsewhere. This candidate caught no point, so the tool goes on waiting.
    EXPECT_EQ(Click(nothing).flags, 0u);
    EXPECT_EQ(tool.GetState(), AlignTool::STATE_REFERENCE);
    ExpectBox(small, {10, 10, 20, 30});

    // The candidate is a usable reference this time; only the event is a move instead of a press,
    // and that must not align anything.
    ToolEvent move = tooltest::MoveTo(50.0, 40.0);
    SnapCandidate there = PointOf(nullptr, 50.0, 40.0);
    EXPECT_EQ(tool.HandleInput(&move, &there).flags, 0u);
    ExpectBox(small, {10, 10, 20, 30});
}

TEST_F(AlignToolTest, BreakAndOptionChangesKeepTheChoice)
{
    ChooseObject(&small);
    AskForReference();
    EXPECT_EQ(tool.Break(nullptr).flags, 0u);
    Choose(tool, AlignTool::MODE_RIGHT);
    EXPECT_EQ(tool.GetState(), AlignTool::STATE_REFERENCE);
    EXPECT_EQ(tool.Chosen().Contains(&small, 0), 1);
}

// The reference is read before anything moves, so an object aligned on its
// own left edge stays and the others follow it.
TEST_F(AlignToolTest, ReferenceOnAChosenObjectLeavesItWhereItIs)
{
    ChooseObject(&small);
    ChooseObject(&large);
    AskForReference();
    // No option was chosen, so the first button of the reset bar applies, which aligns left edges.
    // The reference x is 10: small stays, and large, 40 wide, goes from 40 to 80 over to 10 to 50.
    Click(PointOf(&small, 10.0, 10.0));
    ExpectBox(small, {10, 10, 20, 30});
    ExpectBox(large, {10, 50, 50, 70});
}

TEST_F(AlignToolTest, CanvasFramesTheChosenObjectsUntilTheyAreAligned)
{
    DrawingCanvas canvas(&project);
    AlignTool framing;
    framing.Activate(canvas.obj);
    // The event stays at (0, 0) for both clicks while the candidates lie elsewhere, so small
    // ending at x 30 shows that the caught point is the reference, not the pointer position.
    ToolEvent e = tooltest::Click(0.0, 0.0);
    SnapCandidate onSmall = PointOf(&small, 10.0, 10.0);
    framing.HandleInput(&e, &onSmall);
    // The canvas is given the address of the tool's own choice, not a copy, so the tool has to
    // withdraw it once the objects are aligned.
    EXPECT_EQ(canvas.data->framed, &framing.Chosen());
    std::unique_ptr<Object, void (*)(Object*)> menu(framing.BuildContextMenu(), [](Object* m) { DisposeObject(m); });
    framing.MenuChoice(ItemWithCode(menu.get(), AlignTool::MENUID_ALIGN_TO));
    SnapCandidate reference = PointOf(nullptr, 30.0, 0.0);
    framing.HandleInput(&e, &reference);
    EXPECT_EQ(canvas.data->framed, nullptr);
    ExpectBox(small, {30, 10, 40, 30});
}

// A load gives the canvas another drawing and the tool only a break; the
// objects chosen in the old drawing must not be touched any more.
TEST_F(AlignToolTest, ChoiceMadeInAReplacedDrawingIsDropped)
{
    DrawingCanvas canvas(&project);
    AlignTool aligning;
    aligning.Activate(canvas.obj);
    ToolEvent e = tooltest::Click(0.0, 0.0);
    SnapCandidate onSmall = PointOf(&small, 10.0, 10.0);
    aligning.HandleInput(&e, &onSmall);
    std::unique_ptr<Object, void (*)(Object*)> menu(aligning.BuildContextMenu(), [](Object* m) { DisposeObject(m); });
    aligning.MenuChoice(ItemWithCode(menu.get(), AlignTool::MENUID_ALIGN_TO));

    GL_Project loaded{"other.svg", 210.0, 297.0};
    std::unique_ptr<GL_Object> loadedLayer{loaded.GetActiveLayer()};
    aligning.Break(canvas.obj);
    // The swap sends no message and comes after the break, so the tool can learn of it only by
    // asking the canvas for its drawing.
    canvas.data->project = &loaded;

    SnapCandidate reference = PointOf(nullptr, 50.0, 0.0);
    // In the old drawing this click would have moved small to x 50; here it only drops the choice
    // and goes back to choosing.
    EXPECT_EQ(aligning.HandleInput(&e, &reference).flags, 0u);
    EXPECT_NE(aligning.Chosen().IsEmpty(), 0);
    EXPECT_EQ(aligning.GetState(), AlignTool::STATE_CHOOSING);
    ExpectBox(small, {10, 10, 20, 30});
}

} // namespace
