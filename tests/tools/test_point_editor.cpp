/*
 * Drives the editors that grab, drag and drop the points of a figure, both by clicks and by
 * context menu choices. The engine first snaps the event, then the editor gets it with the caught
 * candidate and the target; the return value tells whether a point is hovered over, grabbed,
 * changed or dropped. The editors are shared objects bound to one figure at a time, so tests bind
 * them before sending input and the fixture stops them in SetUp. Menu tests hover first, because
 * the items depend on the candidate recorded last.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Line.h"
#include "model/GL_List.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/ModelHooks.h"
#include "model/SnapEngine.h"
#include "tools/ArcObjectTool.h"
#include "tools/BezierObjectTool.h"
#include "tools/EditorHook.h"
#include "tools/LineObjectTool.h"
#include "tools/PolygonObjectTool.h"
#include "tools/ToolMenu.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// Polygon and spline share one editor, curve and arc have their own, and the other four kinds get
// the plain ObjectTool.
TEST(EditorHookTest, EveryObjectHandsOutTheSharedEditorOfItsKind)
{
    RegisterEditorHook();
    GL_Polygon polygon;
    GL_Spline spline;
    GL_Bezier bezier;
    GL_Arc arc;
    GL_Line line;
    GL_RegPoly regPoly;
    GL_Rectangle rectangle;
    GL_Circle circle;
    struct Case {
        GL_Object* object;
        ObjectTool* editor;
    };
    const Case cases[] = {
        {&polygon, PolygonObjectTool::Shared()}, {&spline, PolygonObjectTool::Shared()},
        {&bezier, BezierObjectTool::Shared()},   {&arc, ArcObjectTool::Shared()},
        {&line, ObjectTool::Shared()},           {&regPoly, ObjectTool::Shared()},
        {&rectangle, ObjectTool::Shared()},      {&circle, ObjectTool::Shared()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->GetType());
        EXPECT_EQ(c.object->GetEditTool(), c.editor);
        // An editor that is no PointEditor gives null here and is skipped. The check has to follow
        // GetEditTool at once: the spline's call rebinds the editor that the polygon has just
        // received.
        if (auto* editor = dynamic_cast<PointEditor*>(c.editor)) {
            EXPECT_EQ(editor->GetObject(), c.object) << "bound to the object that asked";
        }
    }
    GL_Polygon other;
    EXPECT_EQ(other.GetEditTool(), PolygonObjectTool::Shared());
    EXPECT_EQ(PolygonObjectTool::Shared()->GetObject(), &other) << "bound anew on every call";
    // A GL_Line hands out the plain ObjectTool, so the line editor is asked for by its number
    // here. A number without an editor, such as 99, falls back to the plain one.
    EXPECT_EQ(SharedEditTool(EDITOR_LINE, &line), LineObjectTool::Shared());
    EXPECT_EQ(SharedEditTool(99, &line), ObjectTool::Shared());
}

// A drawing of one figure, an engine on it and the editor under test.
class PointEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEditorHook();
        for (Point p : {Point{10, 10}, Point{30, 10}, Point{30, 30}})
            polygon.AddPoint(p.x, p.y);
        drawing.Add(&polygon);
        drawing.Add(&bezier);
        for (Point p : {Point{50, 50}, Point{55, 40}, Point{65, 40}, Point{70, 50}})
            bezier.AddPoint(p.x, p.y);
        // The shared editors outlive a test, and one may still hold a grabbed point, as the curve
        // editor does after its menu test. Stop returns them to idle.
        for (PointEditor* editor : std::initializer_list<PointEditor*>{
                 PolygonObjectTool::Shared(), BezierObjectTool::Shared(), LineObjectTool::Shared(),
                 ArcObjectTool::Shared()})
            editor->Stop(nullptr);
    }
    // The figures are members declared after the list, so they are destroyed before it; the list
    // has to let go of them here.
    void TearDown() override { drawing.RemoveAll(); }

    // The event as the canvas hands it on: snapped first.
    uint32_t Send(PointEditor* editor, ToolEvent e, GL_Object* target)
    {
        last = e;
        SnapCandidate* caught = engine.Snap(&last);
        return editor->Input(&last, caught, target);
    }

    GL_List drawing;
    GL_Polygon polygon;
    GL_Bezier bezier;
    SnapEngine engine{&drawing};
    ToolEvent last;
};

// The index here counts from 0, while an editor's GetIndex counts from 1 and uses 0 for no point:
// the point grabbed as 2 is GetPoint(1).
void ExpectPoint(const GL_Polygon& p, int32_t i, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.GetPoint(i).x, x);
    EXPECT_DOUBLE_EQ(p.GetPoint(i).y, y);
}

TEST_F(PointEditorTest, PolygonEditorGrabsDragsAndDropsAPoint)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    polygon.GetEditTool();
    EXPECT_EQ(Send(editor, MoveTo(30.3, 10.2), &polygon), uint32_t(MODIFY_HOVER));
    EXPECT_EQ(Send(editor, Click(30.3, 10.2), &polygon), uint32_t(MODIFY_GRABBED));
    EXPECT_EQ(editor->GetIndex(), 2);
    EXPECT_EQ(editor->GetState(), PolygonObjectTool::kGrabbed);

    EXPECT_EQ(Send(editor, MoveTo(40, 5), &polygon), uint32_t(MODIFY_CHANGED));
    ExpectPoint(polygon, 1, 40, 5);
    EXPECT_EQ(Send(editor, Event(IDCMP_INTUITICKS, 0, 44, 4), &polygon), 0u);
    ExpectPoint(polygon, 1, 40, 5);

    // The dropping click places the point itself: it ends at (42, 6), not at the (40, 5) of the
    // last move.
    EXPECT_EQ(Send(editor, Click(42, 6), &polygon), uint32_t(MODIFY_FINISHED));
    ExpectPoint(polygon, 1, 42, 6);
    EXPECT_EQ(editor->GetState(), 0);
    EXPECT_EQ(editor->GetIndex(), 0);

    EXPECT_EQ(Send(editor, Click(80, 80), &polygon), 0u) << "a click on nothing grabs nothing";
    EXPECT_EQ(editor->GetState(), 0);
    ExpectPoint(polygon, 0, 10, 10);
}

TEST_F(PointEditorTest, BezierEditorKeepsTheIndexAfterTheDrop)
{
    BezierObjectTool* editor = BezierObjectTool::Shared();
    bezier.GetEditTool();
    EXPECT_EQ(Send(editor, Click(55, 40.4), &bezier), uint32_t(MODIFY_GRABBED));
    EXPECT_EQ(editor->GetState(), BezierObjectTool::kGrabbed);
    EXPECT_EQ(editor->GetIndex(), 2);
    EXPECT_EQ(Send(editor, Click(56, 35), &bezier), uint32_t(MODIFY_FINISHED));
    ExpectPoint(bezier, 1, 56, 35);
    EXPECT_EQ(editor->GetState(), 0);
    EXPECT_EQ(editor->GetIndex(), 2);
}

TEST_F(PointEditorTest, InputWithoutObjectOrCandidateIsRecordedAndChangesNothing)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    polygon.GetEditTool();
    Send(editor, MoveTo(10.1, 10.1), &polygon);
    ASSERT_EQ(editor->GetCandidateCopy().engine, &engine);

    ToolEvent e = Click(30, 30);
    SnapCandidate* caught = engine.Snap(&e);
    // With a null target the click at (30, 30) grabs nothing, yet the event and the candidate are
    // stored.
    EXPECT_EQ(editor->Input(&e, caught, nullptr), 0u);
    EXPECT_EQ(editor->GetState(), 0);
    EXPECT_DOUBLE_EQ(editor->GetEventCopy().x, 30);
    EXPECT_EQ(editor->GetCandidateCopy().owner, &polygon);

    ToolEvent hover = MoveTo(30.2, 29.8);
    EXPECT_EQ(editor->Input(&hover, nullptr, &polygon), uint32_t(MODIFY_HOVER))
        << "the engine recorded before still serves the search";
    // A null candidate clears the kind but keeps the engine, and that engine finds the point (30,
    // 30) near (30.2, 29.8).
    EXPECT_EQ(editor->GetCandidateCopy().kind, 0);
    EXPECT_EQ(editor->GetCandidateCopy().engine, &engine);
}

TEST_F(PointEditorTest, LineEditorGrabsWithoutMovingAndNeverHovers)
{
    LineObjectTool* editor = LineObjectTool::Shared();
    editor->SetObject(&polygon);
    EXPECT_EQ(Send(editor, MoveTo(10.1, 10.1), &polygon), 0u);
    EXPECT_EQ(Send(editor, Click(10.1, 10.1), &polygon), uint32_t(MODIFY_GRABBED));
    EXPECT_EQ(editor->GetIndex(), 1);
    // The return values run through grab, change and finish as with the polygon editor, but the
    // point stays at (10, 10).
    EXPECT_EQ(Send(editor, MoveTo(20, 25), &polygon), uint32_t(MODIFY_CHANGED));
    EXPECT_EQ(Send(editor, Click(20, 25), &polygon), uint32_t(MODIFY_FINISHED));
    ExpectPoint(polygon, 0, 10, 10);
    EXPECT_EQ(editor->GetIndex(), 0);
}

TEST_F(PointEditorTest, ArcEditorOnlyRecordsUntilAPointIsChosen)
{
    ArcObjectTool* editor = ArcObjectTool::Shared();
    editor->SetObject(&polygon);
    EXPECT_EQ(Send(editor, Click(10.1, 10.1), &polygon), 0u);
    EXPECT_EQ(editor->GetCandidateCopy().owner, &polygon);
    EXPECT_EQ(editor->GetState(), 0);
    EXPECT_EQ(Send(editor, MoveTo(10.1, 10.1), &polygon), 0u) << "nothing is grabbed by hovering";
}

class EditorMenuTest : public PointEditorTest {
protected:
    // Binds the editor, hovers to record a candidate, then lets the editor add its items to a new
    // menu. GetEditTool binds only the editor of the target's own kind, so a test using another
    // editor calls SetObject beforehand. Disposing of the old menu ends the life of objects that
    // Item returned from it.
    std::vector<MenuEntry> MenuAt(PointEditor* editor, GL_Object* target, double x, double y)
    {
        target->GetEditTool();
        Send(editor, MoveTo(x, y), target);
        DisposeObject(menu);
        menu = NewToolMenu(112);
        editor->AddMenuItems(menu);
        return Entries(menu);
    }
    Object* Item(size_t i) { return Members(menu).at(i); }
    void TearDown() override
    {
        DisposeObject(menu);
        PointEditorTest::TearDown();
    }
    Object* menu = nullptr;
};

// Codes have a meaning within one editor only: 4098 adds a point here but moves one in the arc and
// line editors.
const MenuEntry kDelete{"Delete point", 4100};
const MenuEntry kMove{"Move point", 4101};
const MenuEntry kAdd{"Add point", 4098};
const MenuEntry kInsert{"Insert point", 4099};

TEST_F(EditorMenuTest, PolygonItemsDependOnWhatIsNearThePointer)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    struct Case {
        const char* what;
        bool closed;
        Point pointer;
        std::vector<MenuEntry> items;
        int32_t index;
    };
    // Indexes count from 1, and a side takes the number of the point it starts from: (20, 10.3) is
    // on side 1 between points 1 and 2, and (20, 20.2) is on side 3, which leads from point 3 back
    // to point 1 and exists only in a closed figure. Add point is offered at the two ends of an
    // open figure alone.
    const Case cases[] = {
        {"open end", false, {30.2, 30.1}, {kDelete, kMove, kAdd}, 3},
        {"first open end", false, {10.1, 10.2}, {kDelete, kMove, kAdd}, 1},
        {"inner point", false, {30.1, 10.1}, {kDelete, kMove}, 2},
        {"end of a closed figure", true, {30.2, 30.1}, {kDelete, kMove}, 3},
        {"side", false, {20, 10.3}, {kInsert}, 1},
        {"closing side", true, {20, 20.2}, {kInsert}, 3},
        {"nothing near", false, {80, 80}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polygon.SetClosed(c.closed ? 1 : 0);
        EXPECT_EQ(MenuAt(editor, &polygon, c.pointer.x, c.pointer.y), c.items);
        // Index 0 in the table means that no index is checked, not that it must be 0.
        if (c.index) {
            EXPECT_EQ(editor->GetIndex(), c.index);
        }
    }
}

TEST_F(EditorMenuTest, NoItemsWhenTheLastCandidateBelongsToAnotherObject)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    polygon.GetEditTool();
    Send(editor, MoveTo(50.1, 50.1), &polygon); // the pointer is over the curve
    ASSERT_EQ(editor->GetCandidateCopy().owner, &bezier);
    Object* m = NewToolMenu(112);
    editor->AddMenuItems(m);
    EXPECT_TRUE(Entries(m).empty());
    DisposeObject(m);
}

TEST_F(EditorMenuTest, MovePointOfTheCurveAndArcEditors)
{
    EXPECT_EQ(MenuAt(BezierObjectTool::Shared(), &bezier, 65.1, 40.2), (std::vector<MenuEntry>{{"Move point", 4097}}));
    BezierObjectTool::Shared()->MenuChoice(Item(0));
    EXPECT_EQ(BezierObjectTool::Shared()->GetState(), BezierObjectTool::kGrabbed);
    EXPECT_EQ(BezierObjectTool::Shared()->GetIndex(), 3);

    ArcObjectTool::Shared()->SetObject(&polygon);
    EXPECT_EQ(MenuAt(ArcObjectTool::Shared(), &polygon, 10.1, 10.1), (std::vector<MenuEntry>{{"Move point", 4098}}));
    LineObjectTool::Shared()->SetObject(&polygon);
    EXPECT_EQ(MenuAt(LineObjectTool::Shared(), &polygon, 10.1, 10.1), (std::vector<MenuEntry>{{"Move point", 4098}}));
}

std::vector<Point> PointsOf(const GL_Polygon& p)
{
    return std::vector<Point>(p.GetPoints(), p.GetPoints() + p.GetPointCount());
}

MATCHER_P(SamePoints, expected, "")
{
    // Comparing the sizes first keeps the loop from reading past the shorter vector. Exact
    // comparison works because the expected coordinates are set by the tests, not computed.
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (arg[i].x != expected[i].x || arg[i].y != expected[i].y)
            return false;
    return true;
}

TEST_F(EditorMenuTest, PolygonChoicesAddInsertDeleteAndMove)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    struct Case {
        const char* what;
        bool closed;
        Point pointer;
        IPTR code;
        std::vector<Point> points;
        int32_t index;
        int32_t state;
    };
    // A new point starts as a copy of a neighbour, not at the pointer: adding at the end doubles
    // (30, 30) as point 4, adding at the start doubles (10, 10) as point 1, and inserting in the
    // closing side appends a copy of the first point. Deleting leaves state 0, the other choices
    // leave 4.
    const Case cases[] = {
        {"add at the last point", false, {30.1, 30.1}, 4098, {{10, 10}, {30, 10}, {30, 30}, {30, 30}}, 4, 4},
        {"add at the first point", false, {10.1, 10.1}, 4098, {{10, 10}, {10, 10}, {30, 10}, {30, 30}}, 1, 4},
        {"insert in a side", false, {20, 10.2}, 4099, {{10, 10}, {30, 10}, {30, 10}, {30, 30}}, 2, 4},
        {"insert in the closing side", true, {20, 20.2}, 4099, {{10, 10}, {30, 10}, {30, 30}, {10, 10}}, 4, 4},
        {"delete", false, {30.1, 10.1}, 4100, {{10, 10}, {30, 30}}, 2, 0},
        {"move", false, {30.1, 10.1}, 4101, {{10, 10}, {30, 10}, {30, 30}}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases alter the figure, so it is built anew each time; Stop below drops the state
        // left by the case before.
        while (polygon.GetPointCount() > 0)
            polygon.DeletePoint(0);
        for (Point p : {Point{10, 10}, Point{30, 10}, Point{30, 30}})
            polygon.AddPoint(p.x, p.y);
        polygon.SetClosed(c.closed ? 1 : 0);
        editor->Stop(nullptr);
        std::vector<MenuEntry> items = MenuAt(editor, &polygon, c.pointer.x, c.pointer.y);
        // The item is found by its code because its position varies with the case; the assertion
        // ends the test before Item could go out of range.
        size_t chosen = 0;
        while (chosen < items.size() && items[chosen].code != c.code)
            ++chosen;
        ASSERT_LT(chosen, items.size());
        editor->MenuChoice(Item(chosen));
        EXPECT_THAT(PointsOf(polygon), SamePoints(c.points));
        EXPECT_EQ(editor->GetIndex(), c.index);
        EXPECT_EQ(editor->GetState(), c.state);
    }
}

TEST_F(EditorMenuTest, StartGrabsTheRememberedPointAndTheDragMovesIt)
{
    PolygonObjectTool* editor = PolygonObjectTool::Shared();
    std::vector<MenuEntry> items = MenuAt(editor, &polygon, 30.1, 30.1);
    ASSERT_EQ(items.at(2), kAdd);
    editor->MenuChoice(Item(2));
    // Start follows the choice and takes up the point it remembered, here the new fourth one, a
    // copy of (30, 30). The drag moves that point to (40, 40) and the drop leaves it at (45, 41),
    // while point 3 stays in place.
    editor->Start(nullptr);
    EXPECT_EQ(Send(editor, MoveTo(40, 40), &polygon), uint32_t(MODIFY_CHANGED));
    EXPECT_EQ(Send(editor, Click(45, 41), &polygon), uint32_t(MODIFY_FINISHED));
    EXPECT_THAT(PointsOf(polygon), SamePoints(std::vector<Point>{{10, 10}, {30, 10}, {30, 30}, {45, 41}}));
}

} // namespace
