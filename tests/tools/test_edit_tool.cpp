/*
 * Exercises the edit tool on a small drawing: picking, dragging, sizing, turning, point editing,
 * context menus and breaking off. An event first passes through a real snapping engine, and the
 * tool then receives the adjusted event together with the candidate that was caught. A small
 * canvas class hands out that engine and logs the objects it is asked to frame. The tool goes from
 * idle to picked, or to waiting with a chosen modifier, then to modifying, and a drop or a break
 * brings it back to idle. A click starts what the pointer showed before it, so tests that grab a
 * handle move onto it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cmath>

#include "model/GL_Arc.h"
#include "model/GL_Circle.h"
#include "model/GL_Filler.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "platform/Utility.h"
#include "tools/ArcObjectTool.h"
#include "tools/EditTool.h"
#include "tools/EditorHook.h"
#include "tools/MoveTool.h"
#include "tools/OptionBar.h"
#include "tools/PolygonObjectTool.h"
#include "tools/RotateTool.h"
#include "tools/SizeTool.h"
#include "tools/ToolMenu.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// A canvas that answers its snapping engine and records the object it is
// asked to frame.
struct EditCanvasData {
    SnapEngine* engine;
    std::vector<GL_Object*>* framed;
};

// Answers the engine query itself and returns TRUE without asking the superclass. A set is logged
// and then still passed on, as are the remaining messages, so the area class goes on handling
// them.
IPTR EditCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<EditCanvasData*>(INST_DATA(cl, obj));
    if (msg->MethodID == OM_GET) {
        auto* get = reinterpret_cast<opGet*>(msg);
        if (get->opg_AttrID == MUIA_Display_SnapEngine) {
            *get->opg_Storage = reinterpret_cast<IPTR>(d->engine);
            return TRUE;
        }
    }
    if (msg->MethodID == OM_SET) {
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        // NextTagItem advances the local cursor and resolves control tags such as TAG_MORE, so the
        // message's own list pointer stays as it was. A null object is logged too, since it is how
        // the tool takes the frame away.
        while (TagItem* tag = NextTagItem(&state))
            if (tag->ti_Tag == MUIA_Display_FramedObject && d->framed)
                d->framed->push_back(reinterpret_cast<GL_Object*>(tag->ti_Data));
    }
    return DoSuperMethodA(cl, obj, msg);
}

// The drawing: a filled rectangle (10, 10)-(30, 20), a circle whose edge
// handles must not scale one axis, and a polygon whose points lie away from
// its box handles.
class EditToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureToolClasses();
        RegisterEditorHook();
        firstLayer = project.GetActiveLayer();
        // A function-local static, so the class is created by the first test that runs and shared
        // by the later ones. The instance data behind each canvas is separate and is filled in
        // right after NewObject.
        static MUI_CustomClass* mcc =
            MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(EditCanvasData), EditCanvasDispatcher);
        canvas = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        auto* d = static_cast<EditCanvasData*>(INST_DATA(mcc->mcc_Class, canvas));
        d->engine = &engine;
        d->framed = &framed;

        rectangle->SetCorner1(10, 10);
        rectangle->SetCorner2(30, 20);
        LineStyle style = rectangle->GetStyle();
        style.width = 2.0;
        style.color = 0xff123456;
        rectangle->SetStyle(style);
        rectangle->SetFiller((new GL_Filler)->SetColor(0xff00ff00));
        circle->SetP1(110, 10);
        circle->SetP2(130, 30);
        // The box of these points is (60, 60)-(80, 80). The second point, (73, 60), lies 3 units
        // from the top middle handle at (70, 60), so a pointer near it means the point and not the
        // handle.
        for (Point p : {Point{60, 72}, Point{73, 60}, Point{80, 76}, Point{66, 80}})
            polygon->AddPoint(p.x, p.y);
        for (GL_Object* o : {static_cast<GL_Object*>(rectangle), static_cast<GL_Object*>(circle),
                             static_cast<GL_Object*>(polygon)})
            project.Add(o);
        // Cleared after the drawing is built, so that the tests can expect 0 after a pick and 1
        // after a completed change.
        project.SetModified(0);

        // Tool and engine are linked both ways here: the engine asks the tool as its filter, and
        // the kind mask that Activate returns is passed to the engine. The canvas class does
        // neither, so the fixture must.
        engine.SetFilter(&tool);
        ToolResult activated = tool.Activate(canvas);
        engine.SetKindMask(activated.kindMask());
        // The options are reached through a static call and outlive a single tool, so a choice
        // left by an earlier test could otherwise turn a plain click into a modification. The
        // frame log is emptied for a similar reason: activation may already have written to it.
        EditTool::Options().Clear();
        framed.clear();
    }

    void TearDown() override
    {
        // Comes first because it may restore a grabbed object and deselect it, which needs the
        // canvas, the drawing and the shapes to exist still.
        tool.Break(nullptr);
        DisposeObject(canvas);
        for (GL_Object* o : {static_cast<GL_Object*>(rectangle), static_cast<GL_Object*>(circle),
                             static_cast<GL_Object*>(polygon)})
            o->DeleteFiller();
        // The project links its layers but deletes none of them.
        project.RemoveAll();
        // These two deletes need two different layers: after RemoveAll the active layer must no
        // longer be the one remembered in SetUp, or the same layer would be deleted twice.
        delete project.GetActiveLayer();
        delete firstLayer;
        delete rectangle;
        delete circle;
        delete polygon;
    }

    // The event as the canvas hands it on: snapped first.
    ToolResult Send(ToolEvent e)
    {
        // Snap gets the address of the stored copy, so its corrections reach the tool while the
        // caller's event keeps the raw position. The candidate may be null when nothing is near.
        last = e;
        SnapCandidate* caught = engine.Snap(&last);
        return tool.HandleInput(&last, caught);
    }

    // Null has two sources: nothing was logged since SetUp, or the last request was to frame
    // nothing. Tests that expect null after a selection check the second.
    GL_Object* Framed() const { return framed.empty() ? nullptr : framed.back(); }

    GL_Project project{"edit.svg", 210.0, 297.0};
    GL_Object* firstLayer = nullptr;
    GL_Rectangle* rectangle = new GL_Rectangle;
    GL_Circle* circle = new GL_Circle;
    GL_Polygon* polygon = new GL_Polygon;
    // Declared after the project it points to: members are built in this order and destroyed in
    // reverse, so the engine goes before the project does.
    SnapEngine engine{&project};
    EditTool tool;
    Object* canvas = nullptr;
    std::vector<GL_Object*> framed;
    ToolEvent last;
};

void ExpectBox(GL_Object* o, const BBox& b)
{
    EXPECT_NEAR(o->GetBox().x1, b.x1, 1e-9);
    EXPECT_NEAR(o->GetBox().y1, b.y1, 1e-9);
    EXPECT_NEAR(o->GetBox().x2, b.x2, 1e-9);
    EXPECT_NEAR(o->GetBox().y2, b.y2, 1e-9);
}

TEST_F(EditToolTest, ActivationTurnsOffGridSnapping)
{
    EditTool other;
    ToolResult activated = other.Activate(canvas);
    // The mask names the kinds to switch off, not those that remain, which is why it equals the
    // grid bit alone.
    EXPECT_EQ(activated.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(activated.kindMask(), uint32_t(SNAPKIND_GRID));
}

TEST_F(EditToolTest, AClickPicksAndAClickOnNothingDeselects)
{
    // The top edge runs along y = 10, so this is 0.2 off the edge and 5 units from the nearest
    // handles at (10, 10) and (20, 10). The edge is caught and no handle is.
    Send(MoveTo(15, 10.2));
    EXPECT_EQ(tool.GetHovered(), rectangle) << "hovered while nothing is selected";

    ToolResult picked = Send(Click(15, 10.2));
    EXPECT_EQ(picked.flags, uint32_t(TOOLRES_REDRAW_OBJECT));
    EXPECT_EQ(picked.object(), rectangle);
    EXPECT_EQ(tool.GetObject(), rectangle);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_PICKED);
    EXPECT_TRUE(rectangle->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(Framed(), rectangle);
    // The copy is made at the pick already, before it is known whether a change will follow, and
    // has to be an object of its own to keep the old state.
    ASSERT_NE(tool.GetSavedCopy(), nullptr);
    EXPECT_NE(tool.GetSavedCopy(), rectangle);

    EXPECT_TRUE(Send(Click(15, 10.2)).IsEmpty()) << "the selected object again";

    ToolResult other = Send(Click(73.5, 67)); // inside the polygon, on its side
    // Two objects change their look here, the one let go and the one picked, so the answer is a
    // general redraw and not one about a single object.
    EXPECT_EQ(other.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    EXPECT_TRUE(polygon->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(Framed(), polygon);

    ToolResult nothing = Send(Click(150, 150));
    EXPECT_EQ(nothing.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(tool.GetObject(), nullptr);
    EXPECT_FALSE(polygon->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(Framed(), nullptr);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);
    EXPECT_EQ(project.IsModified(), 0) << "picking changes nothing";
}

// One pointer position, the pointer image expected there and what a click would start. At most one
// of sizeMode, move and pointEditor is set in a row; with none set the click starts no
// modification.
struct PointerCase {
    const char* what;
    Point at;
    int32_t pointer;
    int32_t sizeMode; // 0: no size tool
    bool move;
    bool pointEditor;
};

// The positions follow from the boxes: the rectangle (10, 10)-(30, 20) has its centre at (20, 15),
// and the circle (110, 10)-(130, 30) its top middle at (120, 10). Sizing a circle along one axis
// would make it an ellipse, hence the forbidden pointer there, while its corners keep the
// proportions.
const PointerCase kPointerCases[] = {
    {"top left corner", {10, 10}, POINTERTYPE_RESIZE_DIAGONAL_FALLING, SIZEMODE_PROPORTIONAL, false, false},
    {"bottom right corner", {30, 20}, POINTERTYPE_RESIZE_DIAGONAL_FALLING, SIZEMODE_PROPORTIONAL, false, false},
    {"top right corner", {30, 10}, POINTERTYPE_RESIZE_DIAGONAL_RISING, SIZEMODE_PROPORTIONAL, false, false},
    {"bottom left corner", {10, 20}, POINTERTYPE_RESIZE_DIAGONAL_RISING, SIZEMODE_PROPORTIONAL, false, false},
    {"top middle", {20, 10}, POINTERTYPE_RESIZE_VERTICAL, SIZEMODE_Y, false, false},
    {"bottom middle", {20, 20}, POINTERTYPE_RESIZE_VERTICAL, SIZEMODE_Y, false, false},
    {"middle left", {10, 15}, POINTERTYPE_RESIZE_HORIZONTAL, SIZEMODE_X, false, false},
    {"middle right", {30, 15}, POINTERTYPE_RESIZE_HORIZONTAL, SIZEMODE_X, false, false},
    {"centre", {20, 15}, POINTERTYPE_MOVE, 0, true, false},
    {"circle's top middle", {120, 10}, POINTERTYPE_FORBIDDEN, 0, false, false},
    {"circle's middle right", {130, 20}, POINTERTYPE_FORBIDDEN, 0, false, false},
    {"circle's corner", {130, 30}, POINTERTYPE_RESIZE_DIAGONAL_FALLING, SIZEMODE_PROPORTIONAL, false, false},
    {"a polygon point", {73.2, 60.1}, POINTERTYPE_HANDLE, 0, false, true},
    {"a rectangle edge", {15, 10.2}, POINTERTYPE_NORMAL, 0, false, false},
    {"nothing", {150, 150}, POINTERTYPE_NORMAL, 0, false, false},
};

// Each handle shows its pointer; the click then starts what it showed, with
// the size tool in the mode of that handle.
TEST_F(EditToolTest, PointerAndClickByHandle)
{
    for (const PointerCase& c : kPointerCases) {
        SCOPED_TRACE(c.what);
        Send(MoveTo(c.at.x, c.at.y));
        EXPECT_EQ(tool.GetPointerType(), c.pointer);
        ModifyTool* hover = tool.GetHoverModifier();
        if (c.sizeMode)
            EXPECT_EQ(hover, tool.GetSizeTool());
        else if (c.move)
            EXPECT_EQ(hover, tool.GetMoveTool());
        else if (c.pointEditor)
            EXPECT_EQ(hover, PolygonObjectTool::Shared());
        else
            EXPECT_EQ(hover, nullptr);

        Send(Click(c.at.x, c.at.y));
        bool starts = c.sizeMode || c.move || c.pointEditor;
        EXPECT_EQ(tool.GetPhase() == EditTool::EDITPHASE_MODIFYING, starts);
        if (c.sizeMode) {
            EXPECT_EQ(tool.GetSizeTool()->GetMode(), c.sizeMode);
        }
        // Ends a started drag or a selection before the next row; otherwise the hover checks would
        // run in the middle of a modification.
        tool.Break(nullptr);
    }
}

TEST_F(EditToolTest, AForbiddenEdgeHandlePicksButStartsNothing)
{
    Send(MoveTo(120, 10));
    ToolResult r = Send(Click(120, 10));
    EXPECT_EQ(r.flags, uint32_t(TOOLRES_REDRAW_OBJECT));
    EXPECT_EQ(tool.GetObject(), circle);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_PICKED);
    // The box is compared as well, because a sizing started by mistake would show in the geometry.
    ExpectBox(circle, {110, 10, 130, 30});
}

// Every step starts again from the object as it was grabbed, so the last
// pointer position alone decides; the drop marks the drawing modified.
TEST_F(EditToolTest, DraggingTheCentreMovesTheObject)
{
    Send(MoveTo(20, 15));
    ToolResult grab = Send(Click(20, 15));
    EXPECT_EQ(grab.flags, uint32_t(TOOLRES_REDRAW_OBJECT));
    EXPECT_EQ(grab.object(), rectangle);
    EXPECT_EQ(Framed(), nullptr) << "no frame while modifying";

    ToolResult first = Send(MoveTo(40, 40));
    EXPECT_TRUE(first.Has(TOOLRES_CHANGED));
    EXPECT_TRUE(first.Has(TOOLRES_REDRAW_OBJECT)) << "the drawing around it is prepared once";
    EXPECT_EQ(first.object(), rectangle);
    // The pointer is now at +25, +27 from the grab at (20, 15), which takes the box (10, 10)-(30,
    // 20) to (35, 37)-(55, 47). Had the steps been added to the already moved object, the box
    // would lie further away.
    ToolResult next = Send(MoveTo(45, 42));
    EXPECT_EQ(next.flags, uint32_t(TOOLRES_CHANGED));
    ExpectBox(rectangle, {35, 37, 55, 47});
    EXPECT_TRUE(rectangle->TestFlags(OBJFLAG_SELECTED));

    // A drag is click, move, click. Releasing the button is therefore ignored, and its position,
    // (90, 90), must not move the object.
    EXPECT_TRUE(Send(Event(IDCMP_MOUSEBUTTONS, SELECTUP, 90, 90)).IsEmpty());
    ExpectBox(rectangle, {35, 37, 55, 47});

    ToolResult drop = Send(Click(50, 45));
    EXPECT_EQ(drop.flags, uint32_t(TOOLRES_REDRAW));
    ExpectBox(rectangle, {40, 40, 60, 50});
    EXPECT_EQ(project.IsModified(), 1);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);
    EXPECT_EQ(tool.GetObject(), nullptr);
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(tool.GetSavedCopy(), nullptr);
    EXPECT_EQ(EditTool::Options().SelectedIn(1), 0);
}

// A slow drag: every step lands near where the object stood a step before.
// The object being changed offers nothing to snap to, so it ends where the
// pointer ends, whether it is moved, sized or turned.
TEST_F(EditToolTest, AnObjectBeingChangedIsNoSnapTargetOfItsOwn)
{
    Send(MoveTo(20, 15));
    Send(Click(20, 15));
    for (double x = 20.2; x < 25; x += 0.2)
        Send(MoveTo(x, 15));
    Send(Click(25, 15));
    ExpectBox(rectangle, {15, 10, 35, 20});

    Send(MoveTo(35, 20));
    Send(Click(35, 20));
    ASSERT_EQ(tool.GetModifier(), tool.GetSizeTool());
    // The pointer rises a quarter as fast as it goes right and ends at (40, 21.25). About the
    // fixed corner (15, 10) that is 25 / 20 = 1.25 in width and 11.25 / 10 = 1.125 in height. The
    // width decides, so the height becomes 12.5.
    for (double x = 35.2; x < 40; x += 0.2)
        Send(MoveTo(x, 20 + (x - 35) / 4));
    Send(Click(40, 21.25));
    ExpectBox(rectangle, {15, 10, 40, 22.5}); // proportional: the larger factor, 1.25

    // A point dragged by the object's editor does not catch itself either.
    Send(MoveTo(73.2, 60.1));
    Send(Click(73, 60));
    ASSERT_EQ(tool.GetModifier(), PolygonObjectTool::Shared());
    for (double y = 60.2; y < 63; y += 0.2)
        Send(MoveTo(73, y));
    Send(Click(73, 63));
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).y, 63);
}

TEST_F(EditToolTest, ACornerResizesProportionallyAboutTheOppositeCorner)
{
    Send(MoveTo(30, 20));
    Send(Click(30, 20));
    // The end point of the size tool is the corner that stays put, here the top left one, as the
    // bottom right was grabbed.
    EXPECT_DOUBLE_EQ(tool.GetSizeTool()->GetEndPoint().x, 10);
    EXPECT_DOUBLE_EQ(tool.GetSizeTool()->GetEndPoint().y, 10);
    Send(MoveTo(50, 25)); // factors 2 and 1.5: the larger wins
    ExpectBox(rectangle, {10, 10, 50, 30});
    // Again measured from the grabbed box and not from the step before: 30 / 20 = 1.5 beats 10 /
    // 10 = 1, so 20 by 10 becomes 30 by 15.
    Send(Click(40, 20));
    ExpectBox(rectangle, {10, 10, 40, 25});
}

// Break in the middle gives the object back exactly: geometry, style and
// fill settings, and the very filler object the panels may hold.
TEST_F(EditToolTest, BreakRestoresTheObjectAsItWasGrabbed)
{
    // Both are taken before the turn. The filler is remembered by address, since a restored copy
    // with equal settings would not be enough; the style is remembered by value.
    GL_Filler* filler = rectangle->GetFiller(0);
    const LineStyle style = rectangle->GetStyle();
    // Turn it about its centre by grabbing a point of its edge with the
    // rotate option chosen first.
    tool.OptionChanged(EditTool::OPTION_ROTATE);
    // With nothing picked there is no object to work on yet, so the tool waits. The next click on
    // the edge, which would normally just pick, then grabs.
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFIER);
    Send(Click(25, 10.2));
    ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    EXPECT_EQ(tool.GetModifier(), tool.GetRotateTool());
    // Seen from the centre (20, 15), the pointer goes from the upper right to straight below, so
    // the angle cannot come out as zero. The filler turns along with its object, and Break has to
    // undo both angles.
    Send(MoveTo(20, 40));
    EXPECT_NE(rectangle->GetAngle(), 0.0);
    EXPECT_NE(filler->GetAngle(), 0.0);

    ToolResult broken = tool.Break(canvas);
    EXPECT_EQ(broken.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(rectangle->GetAngle(), 0.0);
    ExpectBox(rectangle, {10, 10, 30, 20});
    EXPECT_DOUBLE_EQ(rectangle->GetCorner1().x, 10);
    EXPECT_DOUBLE_EQ(rectangle->GetCorner2().y, 20);
    EXPECT_EQ(rectangle->GetFiller(0), filler) << "the filler object is kept";
    EXPECT_EQ(filler->GetAngle(), 0.0);
    EXPECT_EQ(filler->GetColor(), 0xff00ff00u);
    EXPECT_EQ(rectangle->GetStyle().width, style.width);
    EXPECT_EQ(rectangle->GetStyle().color, style.color);
    EXPECT_EQ(rectangle->GetParent(), project.GetActiveLayer());
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(Framed(), nullptr);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);
    EXPECT_EQ(tool.GetObject(), nullptr);
}

TEST_F(EditToolTest, AnOptionAfterAPickStartsAtOnceFromThePickedPoint)
{
    Send(Click(25, 10.2));
    ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_PICKED);
    tool.OptionChanged(EditTool::OPTION_MOVE);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    EXPECT_EQ(Framed(), nullptr);
    // The pick at y = 10.2 was snapped to the edge at y = 10, and the move is measured from there.
    // Adding +10, +30 to this point shifts the box by exactly that, to (20, 40)-(40, 50); adding
    // it to the raw click would leave an error of 0.2.
    Point grabbedAt = tool.GetReferencePoint(); // the pick, caught on the edge
    EXPECT_NEAR(grabbedAt.y, 10, 1e-9);
    Send(MoveTo(grabbedAt.x + 10, grabbedAt.y + 30));
    ExpectBox(rectangle, {20, 40, 40, 50});
    Send(Click(grabbedAt.x + 10, grabbedAt.y + 30));
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);
}

TEST_F(EditToolTest, PointsAreEditedThroughTheObjectsEditor)
{
    Send(MoveTo(73.2, 60.1));
    EXPECT_EQ(tool.GetPointerType(), POINTERTYPE_HANDLE);
    Send(Click(73.2, 60.1));
    ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    EXPECT_EQ(tool.GetObject(), polygon);
    EXPECT_EQ(tool.GetModifier(), PolygonObjectTool::Shared());
    // Index 1 is the point at (73, 60). It takes the pointer's position itself and not an offset
    // from the grab, and both targets lie away from anything that could catch them, so the
    // comparison can be exact.
    Send(MoveTo(90, 50));
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).x, 90);
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).y, 50);
    Send(Click(95, 45));
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).x, 95);
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).y, 45);
    EXPECT_DOUBLE_EQ(polygon->GetPoint(0).x, 60) << "the other points stay";
    EXPECT_EQ(polygon->GetPointCount(), 4);
    EXPECT_EQ(project.IsModified(), 1);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);
}

// A grab on another object than the selected one works on that object.
TEST_F(EditToolTest, AGrabOnAnotherObjectSelectsIt)
{
    Send(Click(25, 10.2));
    ASSERT_EQ(tool.GetObject(), rectangle);
    Send(MoveTo(73.2, 60.1));
    Send(Click(73.2, 60.1));
    EXPECT_EQ(tool.GetObject(), polygon);
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    // If the grab still worked on the selected rectangle, its box would change with this move; the
    // polygon's second point has to follow instead.
    Send(MoveTo(74, 58));
    ExpectBox(rectangle, {10, 10, 30, 20});
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).y, 58);
}

// A position and the menu codes expected there, in menu order. An empty list means a menu without
// items, not a missing menu.
struct MenuCase {
    const char* what;
    Point at;
    std::vector<IPTR> codes;
};

TEST_F(EditToolTest, TheCornerMenuOffersWhatTheObjectAllows)
{
    const MenuCase cases[] = {
        {"rectangle corner", {30, 20}, {EditTool::MENUCODE_RESIZE_PROPORTIONAL, EditTool::MENUCODE_RESIZE_FREE,
                                        EditTool::MENUCODE_ROTATE}},
        {"circle corner", {130, 30}, {EditTool::MENUCODE_RESIZE_PROPORTIONAL, EditTool::MENUCODE_ROTATE}},
        {"rectangle edge", {15, 10.2}, {}},
        {"polygon point", {73.2, 60.1},
         {PointEditor::CODE_DELETE_POINT, PointEditor::CODE_POLYGON_MOVE_POINT}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop hovers and does not click, so the menu is built for what lies under the pointer
        // and nothing is selected when the loop ends.
        Send(MoveTo(c.at.x, c.at.y));
        Object* menu = tool.BuildContextMenu();
        ASSERT_NE(menu, nullptr);
        std::vector<IPTR> codes;
        for (Object* item : Members(menu)) {
            codes.push_back(MenuItemCode(item));
            // The proportional entry is the one that carries the mark, as it is what a plain click
            // on a corner would do. Menus without that entry must have no mark.
            EXPECT_EQ(MenuItemChecked(item), MenuItemCode(item) == EditTool::MENUCODE_RESIZE_PROPORTIONAL);
        }
        EXPECT_EQ(codes, c.codes);
        DisposeObject(menu);
    }
    Send(MoveTo(150, 150));
    Object* empty = tool.BuildContextMenu();
    EXPECT_TRUE(Members(empty).empty()) << "nothing under the pointer and nothing selected";
    DisposeObject(empty);
}

TEST_F(EditToolTest, AMenuChoiceStartsItsModifierFromTheCorner)
{
    Send(MoveTo(30, 20));
    Object* menu = tool.BuildContextMenu();
    Object* free = nullptr;
    // The item is found by its code, so the test does not depend on the order or wording of the
    // menu.
    for (Object* item : Members(menu))
        if (MenuItemCode(item) == EditTool::MENUCODE_RESIZE_FREE)
            free = item;
    ASSERT_NE(free, nullptr);
    tool.MenuChoice(free);
    EXPECT_EQ(tool.GetMenuChoice(), int32_t(EditTool::MENUCODE_RESIZE_FREE));
    ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    EXPECT_EQ(tool.GetObject(), rectangle);
    EXPECT_EQ(tool.GetSizeTool()->GetMode(), SIZEMODE_FREE);
    // Free sizing applies each factor to its own axis: 40 / 20 = 2 in width and 15 / 10 = 1.5 in
    // height give (10, 10)-(50, 25). The proportional mode would have ended at y = 30.
    Send(MoveTo(50, 25));
    ExpectBox(rectangle, {10, 10, 50, 25});
    // The test disposes of the menu it had built, and does so last, because the chosen item
    // belongs to it.
    DisposeObject(menu);
}

TEST_F(EditToolTest, DeletingAPointFromTheMenuKeepsItAndStartsNoDrag)
{
    Send(MoveTo(73.2, 60.1));
    Object* menu = tool.BuildContextMenu();
    Object* del = nullptr;
    for (Object* item : Members(menu))
        if (MenuItemCode(item) == PointEditor::CODE_DELETE_POINT)
            del = item;
    ASSERT_NE(del, nullptr);
    tool.MenuChoice(del);
    EXPECT_EQ(polygon->GetPointCount(), 3);
    EXPECT_NE(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    // With the point at (73, 60) gone, index 1 is the former third point at x = 80. A drag started
    // by the menu choice would have pulled a point to x = 100.
    Send(MoveTo(100, 100));
    EXPECT_DOUBLE_EQ(polygon->GetPoint(1).x, 80) << "no point follows the pointer";
    EXPECT_EQ(project.IsModified(), 1);
    DisposeObject(menu);
}

// "Move point" on an arc's end slides it along the arc; the drop ends the
// modification, so that the next click picks another object.
TEST_F(EditToolTest, MovingAnArcsPointEndsWithTheDrop)
{
    // The arc belongs to this test and not to the fixture, so it must leave the project before the
    // function returns; TearDown runs after it is destroyed.
    auto arc = std::make_unique<GL_Arc>();
    arc->SetArcCentre(150, 100);
    arc->SetRadiusY(10);
    arc->SetRadiusX(10);
    arc->SetStartAngle(5.5);
    arc->SetEndAngle(2.0);
    arc->SetDirection(ARCDIR_INCREASING);
    project.Add(arc.get());
    const Point start = arc->GetStartPoint();

    Send(MoveTo(start.x, start.y));
    Object* menu = tool.BuildContextMenu();
    Object* move = nullptr;
    for (Object* item : Members(menu))
        if (MenuItemCode(item) == PointEditor::CODE_MOVE_POINT)
            move = item;
    ASSERT_NE(move, nullptr);
    tool.MenuChoice(move);
    ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    // The arc has centre (150, 100) and radius 10. A pointer straight above the centre puts the
    // start at (150, 90), and the click to the right of it, at (170, 100), puts it at (160, 100):
    // the direction counts, the distance does not.
    Send(MoveTo(150, 80));
    EXPECT_NEAR(arc->GetStartPoint().x, 150.0, 1e-6) << "the pointer's direction, on the arc";
    EXPECT_NEAR(arc->GetStartPoint().y, 90.0, 1e-6);
    ToolResult dropped = Send(Click(170, 100));
    EXPECT_EQ(dropped.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_NEAR(arc->GetStartPoint().x, 160.0, 1e-6);
    EXPECT_NEAR(arc->GetStartPoint().y, 100.0, 1e-6);
    EXPECT_NEAR(arc->GetEndAngle(), 2.0, 1e-12) << "the other end stays";
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_IDLE);

    // A tool still modifying would take this click as another drop on the arc and never reach the
    // rectangle.
    Send(MoveTo(15, 10.2));
    Send(Click(15, 10.2));
    EXPECT_EQ(tool.GetObject(), rectangle) << "the tool picks again";
    DisposeObject(menu);
    tool.Break(nullptr);
    project.Remove(arc.get());
}

TEST_F(EditToolTest, SetObjectSelectsAndFramesIt)
{
    Send(Click(25, 10.2));
    ToolResult r = tool.SetObject(polygon);
    EXPECT_EQ(r.flags, uint32_t(TOOLRES_REDRAW_OBJECT));
    EXPECT_EQ(r.object(), polygon);
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_SELECTED));
    EXPECT_TRUE(polygon->TestFlags(OBJFLAG_SELECTED));
    EXPECT_EQ(Framed(), polygon);

    // Nothing was grabbed on it yet: an option waits for the click on it.
    tool.OptionChanged(EditTool::OPTION_MOVE);
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFIER);
    Send(Click(73.5, 67));
    EXPECT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
    Point grabbedAt = tool.GetReferencePoint();
    // The polygon's box is (60, 60)-(80, 80), so +40 on both axes from the grabbed point gives
    // (100, 100)-(120, 120).
    Send(MoveTo(grabbedAt.x + 40, grabbedAt.y + 40));
    ExpectBox(polygon, {100, 100, 120, 120});

    // Deselecting in the middle of a drag differs from Break: the selection goes, but the saved
    // state is not put back.
    ToolResult none = tool.SetObject(nullptr);
    EXPECT_EQ(none.flags, uint32_t(TOOLRES_REDRAW));
    EXPECT_EQ(tool.GetObject(), nullptr);
    EXPECT_FALSE(polygon->TestFlags(OBJFLAG_SELECTED));
    SCOPED_TRACE("the modification stays as it stood");
    ExpectBox(polygon, {100, 100, 120, 120});
}

TEST_F(EditToolTest, HandlesComeFirstAndTheSelectedObjectBeforeThem)
{
    // The circle's corner handle and the rectangle's edge are both near.
    rectangle->SetCorner2(30, 29.5);
    Send(MoveTo(30, 29.8));
    // Has to be an ASSERT, since the next line reads the first candidate. At least two are wanted
    // because an order cannot be seen with one.
    ASSERT_GE(engine.GetCount(), 2u);
    EXPECT_EQ(engine.GetCandidates()[0].kind, SNAPKIND_HANDLE);
    tool.SetObject(polygon);
    Send(MoveTo(60.1, 72));
    EXPECT_EQ(engine.GetCandidates()[0].owner, polygon);
}

} // namespace
