#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "tools/DisplayTools.h"
#include "ui/PrivateIds.h"
#include "model/GL_Compound.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "platform/Utility.h"
#include "tools/CompoundTool.h"
#include "tools/OptionBar.h"
#include "tools/StandardTools.h"
#include "DrawingToolTestSupport.h"

using namespace drawtest;

namespace {

// ------------------------------------------------------------ stand-ins

// An application that keeps the drawings whose object tree it was asked to
// rebuild.
struct TreeAppData {
    // Points to the fixture's list and is not owned. The fixture sets it after the application
    // object has been made, so the dispatcher checks it for null.
    std::vector<GL_Object*>* rebuilt;
};

IPTR TreeAppDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<TreeAppData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_ObjectWindow_RefreshTree:
        // The word after the method ID carries the drawing's address as an integer.
        if (d->rebuilt)
            d->rebuilt->push_back(reinterpret_cast<GL_Object*>(reinterpret_cast<IPTR*>(msg)[1]));
        return 0;
    case MUIM_Application_ShowToolOptions: return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// Makes a candidate as if the snap engine had caught this point. The flag is taken as given: 0
// offers a point that is no free end, and a test can also offer an end that the path has already
// used.
SnapCandidate EndOf(GL_Object* owner, const Point& at, uint32_t flag)
{
    SnapCandidate c;
    c.owner = owner;
    c.x = at.x;
    c.y = at.y;
    c.kind = SNAPKIND_POINT;
    c.flags = flag;
    return c;
}

// Both helpers read the line's ends at the time of the call. Path mode may reverse a line when it
// is clicked, so the same helper can name a different point afterwards.
SnapCandidate StartOf(GL_Line* line) { return EndOf(line, line->GetStart(), CANDFLAG_OPEN_START); }
SnapCandidate FinishOf(GL_Line* line) { return EndOf(line, line->GetEnd(), CANDFLAG_OPEN_END); }

// ------------------------------------------------------------ fixture

class CompoundToolTest : public ::testing::Test {
protected:
    CompoundToolTest()
    {
        // A static local, so the class is made once and shared by the fixtures of later tests.
        static MUI_CustomClass* appClass =
            MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(TreeAppData), TreeAppDispatcher);
        MUI_CustomClass* canvasClass = tooltest::ShowingCanvasClass();
        app = NewObject(appClass->mcc_Class, nullptr, MUIA_Application_Base, "PENUMBRIXCOMPOUND", TAG_DONE);
        static_cast<TreeAppData*>(INST_DATA(appClass->mcc_Class, app))->rebuilt = &rebuilt;
        canvas = NewObject(canvasClass->mcc_Class, nullptr, TAG_DONE);
        // The canvas gets the addresses of this fixture's drawing and object list, starts with no
        // frame and counts its refreshes from 0.
        shown = static_cast<tooltest::ShowingCanvasData*>(INST_DATA(canvasClass->mcc_Class, canvas));
        *shown = {&project, &canvasObjects, nullptr, 0};
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, canvas, TAG_DONE);
        // As a member of the application, the window goes with it, and the canvas goes with the
        // window; the destructor disposes of the application alone.
        DoMethod(app, OM_ADDMEMBER, window);
    }

    ~CompoundToolTest() override
    {
        // The application goes first, while the drawing and the lists that it and the canvas point
        // to still exist.
        MUI_DisposeObject(app);
        // What the tool made is the test's to delete; copies with their group.
        for (GL_Object* child : std::vector<GL_Object*>(layer->GetChildren().begin(), layer->GetChildren().end())) {
            // Objects made by the test are deleted from the owned list below; deleting them here
            // too would free them twice.
            if (IsOwned(child))
                continue;
            // A group made by the tool holds copies that nothing else deletes, so they go with it.
            // A path holds the test's own lines, so it is emptied before it is deleted and the
            // lines are left to the owned list.
            if (child->GetType() == OBJTYPE_COMPOUND)
                member_list::DeleteMembers(static_cast<GL_List*>(child));
            else
                static_cast<GL_List*>(child)->RemoveAll();
            delete child;
        }
        for (GL_Object* o : owned)
            delete o;
    }

    void SetUp() override
    {
        RegisterCatalogTextLookup();
        ResetBar<CompoundTool>(2);
        tool.Activate(canvas);
        project.SetModified(0);
    }

    // Gives the line a wide red style, unlike the one a group hands its members, so that a test
    // can tell which of the two a copy carries.
    GL_Line* NewLine(double x1, double y1, double x2, double y2)
    {
        auto* line = new GL_Line;
        line->SetStart(x1, y1);
        line->SetEnd(x2, y2);
        LineStyle red = line->GetStyle();
        red.width = 3.0;
        red.color = 0xffff0000u;
        line->SetStyle(red);
        return Own(line);
    }
    // Adds the object to the drawing and notes it for deletion. Members of a test's own groups and
    // paths do not come through here; tests put them at the front of the list by hand.
    template <class T>
    T* Own(T* object)
    {
        project.Add(object);
        owned.push_back(object);
        return object;
    }
    bool IsOwned(GL_Object* o) const { return std::find(owned.begin(), owned.end(), o) != owned.end(); }

    // Takes the candidate by value, so whatever the tool does to it stays out of the caller's
    // copy.
    ToolResult ClickOn(SnapCandidate caught)
    {
        ToolEvent e = tooltest::Click(caught.x, caught.y);
        return tool.HandleInput(&e, &caught);
    }
    // Sends a move with an empty candidate, as when the pointer is near nothing that snaps.
    ToolResult MoveTo(double x, double y)
    {
        ToolEvent e = tooltest::MoveTo(x, y);
        SnapCandidate nothing;
        return tool.HandleInput(&e, &nothing);
    }
    // The flag is 0, so the point is no free end. That will do in compound mode, where the object
    // caught is what matters.
    void ChooseObject(GL_Object* o) { ClickOn(EndOf(o, o->GetP1(), 0)); }

    std::vector<GL_Object*> LayerChildren() const
    {
        return {layer->GetChildren().begin(), layer->GetChildren().end()};
    }
    // The object the canvas was given last. Null can mean that it was given none or that the last
    // entry is itself null, as after a Break.
    GL_Object* Made() const { return canvasObjects.empty() ? nullptr : canvasObjects.back(); }

    // The drawing's objects are declared before it, and deleted before it.
    std::vector<GL_Object*> owned;
    GL_Project project{"compound.svg", 210.0, 297.0};
    // The fixture owns the layer. Declared after the project, it is destroyed before it.
    std::unique_ptr<GL_List> layer{project.GetActiveLayer()};
    std::vector<GL_Object*> rebuilt;
    std::vector<GL_Object*> canvasObjects;
    Object* app = nullptr;
    Object* canvas = nullptr;
    tooltest::ShowingCanvasData* shown = nullptr;
    // Declared last and so destroyed first, while the layer and the drawing it may refer to still
    // exist.
    CompoundTool tool;
};

// ------------------------------------------------------------ framework

TEST_F(CompoundToolTest, ActivationEmptiesTheChoiceAndAsksForNoGridSnapping)
{
    GL_Line* line = NewLine(0, 0, 10, 0);
    ChooseObject(line);
    const ToolResult r = tool.Activate(canvas);
    EXPECT_EQ(r.flags, uint32_t(TOOLRES_SNAPMASK));
    // The mask names the kinds of snapping to leave out, here the grid.
    EXPECT_EQ(r.kindMask(), uint32_t(SNAPKIND_GRID));
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    EXPECT_EQ(tool.GetMode(), CompoundTool::MODE_COMPOUND);
    // Even in compound mode the tool keeps an empty path ready to collect.
    ASSERT_NE(tool.GetPath(), nullptr);
    EXPECT_NE(tool.GetPath()->IsEmpty(), 0);
    EXPECT_EQ(tool.GetPath()->IsCollecting(), 1);
}

// The bar is shared by every canvas: a tool activated while it shows path
// mode works in path mode.
TEST_F(CompoundToolTest, ActivationTakesUpTheModeTheBarShows)
{
    Choose(tool, CompoundTool::MODE_PATH);
    CompoundTool other;
    // Activated without a canvas, the new tool can learn the mode from nowhere but the shared bar.
    other.Activate(nullptr);
    EXPECT_EQ(other.GetMode(), CompoundTool::MODE_PATH);
}

TEST_F(CompoundToolTest, StandardToolsOfferTheToolAtItsIndex)
{
    RegisterStandardTools();
    ASSERT_TRUE(IsToolAvailable(TOOLINDEX_COMPOUND));
    std::unique_ptr<BaseTool> made(MakeTool(TOOLINDEX_COMPOUND));
    EXPECT_NE(dynamic_cast<CompoundTool*>(made.get()), nullptr);
}

struct MenuCase {
    const char* what;
    int32_t mode;
    bool somethingChosen;
    int32_t title; // 0: no menu of the tool's own
    // Pairs of the item's text ID and the code the item carries in the menu.
    std::vector<std::pair<int32_t, IPTR>> items;
};

TEST_F(CompoundToolTest, ContextMenuFollowsTheModeAndWhatIsChosen)
{
    const MenuCase cases[] = {
        {"compound, nothing chosen", CompoundTool::MODE_COMPOUND, false, 0, {}},
        {"compound, a line chosen", CompoundTool::MODE_COMPOUND, true, CompoundTool::CATALOG_MENU_COMPOUND,
         {{CompoundTool::CATALOG_COMPOUND, 1}}},
        {"path, no segment", CompoundTool::MODE_PATH, false, 0, {}},
        {"path, one segment", CompoundTool::MODE_PATH, true, CompoundTool::CATALOG_MENU_PATH,
         {{CompoundTool::CATALOG_END_PATH, 2}, {CompoundTool::CATALOG_CLOSE_PATH, 3}}},
    };
    GL_Line* line = NewLine(0, 0, 10, 0);
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Choosing the mode also drops what the case before had chosen: the second case leaves a
        // line chosen, and the third expects no segment.
        Choose(tool, c.mode);
        // A click on the line's open start suits both modes: compound mode takes the object, path
        // mode takes the end as the start of a segment.
        if (c.somethingChosen)
            ClickOn(StartOf(line));
        Object* menu = tool.BuildContextMenu();
        if (c.title == 0) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), GetString(c.title));
        std::vector<tooltest::MenuEntry> expected;
        for (const auto& item : c.items)
            expected.push_back({GetString(item.first), item.second});
        EXPECT_EQ(tooltest::Entries(menu), expected);
        DisposeObject(menu);
    }
}

// ------------------------------------------------------------ compound mode

TEST_F(CompoundToolTest, ClickingAnObjectTwiceUnchoosesItAndTheFrameGoes)
{
    GL_Line* line = NewLine(0, 0, 10, 0);
    // Cleared after the line has been added, so that the last check is about choosing alone.
    project.SetModified(0);
    ChooseObject(line);
    EXPECT_EQ(tool.Chosen().Contains(line, 0), 1);
    // The frame is put round the list of chosen objects itself, not round the single line.
    EXPECT_EQ(shown->framed, &tool.Chosen());
    ChooseObject(line);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    EXPECT_EQ(shown->framed, nullptr);
    EXPECT_EQ(tool.BuildContextMenu(), nullptr);
    EXPECT_EQ(line->GetParent(), layer.get());
    EXPECT_EQ(project.IsModified(), 0);
}

TEST_F(CompoundToolTest, EventsThatAreNoClickOnAnObjectChooseNothing)
{
    GL_Line* line = NewLine(0, 0, 10, 0);
    SnapCandidate nothing;
    ClickOn(nothing);
    ToolEvent move = tooltest::MoveTo(0, 0);
    SnapCandidate onLine = StartOf(line);
    EXPECT_EQ(tool.HandleInput(&move, &onLine).flags, 0u);
    // Letting go of the button must not count as a click. If it did, the release would undo the
    // choice its press had just made.
    ToolEvent release = tooltest::Event(IDCMP_MOUSEBUTTONS, SELECTUP, 0, 0);
    EXPECT_EQ(tool.HandleInput(&release, &onLine).flags, 0u);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
}

TEST_F(CompoundToolTest, CompoundReplacesTheChosenObjectsByAGroupOfCopies)
{
    GL_Line* a = NewLine(0, 0, 10, 0);
    GL_Line* b = NewLine(20, 5, 30, 15);
    GL_Line* untouched = NewLine(50, 50, 60, 60);
    ChooseObject(b); // chosen first, so first in the group
    ChooseObject(a);
    ChooseMenuItem(tool, CompoundTool::MENUID_COMPOUND);

    // Of the three lines the untouched one stays where it is, and the group comes after it.
    const std::vector<GL_Object*> children = LayerChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], untouched);
    GL_Object* group = children[1];
    ASSERT_EQ(group->GetType(), OBJTYPE_COMPOUND);
    const std::vector<GL_Object*> members(static_cast<GL_List*>(group)->GetChildren().begin(),
                                          static_cast<GL_List*>(group)->GetChildren().end());
    ASSERT_EQ(members.size(), 2u);
    // In the order of choosing, b before a, which is not their order in the layer.
    const GL_Line* originals[] = {b, a};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* copy = dynamic_cast<GL_Line*>(members[i]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, originals[i]);
        EXPECT_EQ(copy->GetParent(), group);
        ExpectPoint(copy->GetStart(), const_cast<GL_Line*>(originals[i])->GetStart());
        ExpectPoint(copy->GetEnd(), const_cast<GL_Line*>(originals[i])->GetEnd());
        // A member takes the group's style.
        EXPECT_DOUBLE_EQ(copy->GetStyle().width, 1.0);
        EXPECT_EQ(copy->GetStyle().join, LINEJOIN_ROUND);
        EXPECT_EQ(copy->GetStyle().color, 0xff000000u);
    }
    EXPECT_EQ(layer->Contains(a, 1), 0);
    EXPECT_EQ(layer->Contains(b, 1), 0);
    EXPECT_EQ(a->GetStyle().width, 3.0); // the originals are left as they were

    // Two objects were replaced, but the tree is rebuilt once for the whole step.
    EXPECT_EQ(rebuilt, std::vector<GL_Object*>{&project});
    EXPECT_EQ(Made(), group);
    EXPECT_EQ(shown->framed, nullptr);
    EXPECT_GE(shown->refreshes, 1);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
    EXPECT_NE(project.IsModified(), 0);
}

TEST_F(CompoundToolTest, ObjectsTakenOutOfTheDrawingWhileChosenAreNotBroughtBack)
{
    GL_Line* kept = NewLine(0, 0, 10, 0);
    GL_Line* deleted = NewLine(20, 0, 30, 0);
    ChooseObject(kept);
    ChooseObject(deleted);
    // Takes the line out of the layer without deleting it. The tool still lists it as chosen, so
    // it has to notice on its own that the line has left the drawing.
    layer->Remove(deleted); // as the object window's delete does
    ChooseMenuItem(tool, CompoundTool::MENUID_COMPOUND);
    ASSERT_EQ(LayerChildren().size(), 1u);
    auto* group = static_cast<GL_List*>(LayerChildren()[0]);
    ASSERT_EQ(group->GetType(), OBJTYPE_COMPOUND);
    ASSERT_EQ(group->Count(), 1u);
    ExpectPoint(static_cast<GL_Line*>(group->GetChild(0))->GetEnd(), {10, 0});

    // Nothing left of the choice: no empty group is added.
    GL_Line* other = NewLine(40, 0, 50, 0);
    ChooseObject(other);
    layer->Remove(other);
    // Forgets the rebuild that the first group caused, so that the final check sees the second
    // attempt alone.
    rebuilt.clear();
    ChooseMenuItem(tool, CompoundTool::MENUID_COMPOUND);
    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{group});
    EXPECT_TRUE(rebuilt.empty());
}

// A chosen group takes its members with it; a member chosen as well is not
// copied a second time.
TEST_F(CompoundToolTest, AMemberOfAChosenGroupIsNotCopiedTwice)
{
    auto* inner = new GL_Compound;
    auto* outer = Own(new GL_Compound);
    outer->Add(inner);
    // Put at the front so that a member is deleted before the group that holds it. With the line
    // added below, the order becomes line, inner, outer.
    owned.insert(owned.begin(), inner);
    auto* line = new GL_Line;
    line->SetEnd(10, 10);
    inner->Add(line);
    owned.insert(owned.begin(), line);
    ChooseObject(outer);
    ChooseObject(inner);
    ChooseMenuItem(tool, CompoundTool::MENUID_COMPOUND);
    ASSERT_EQ(LayerChildren().size(), 1u);
    auto* group = static_cast<GL_List*>(LayerChildren()[0]);
    // The one member is the copy of the outer group, and that in turn holds one copy of the inner
    // group. A copy made for the separate choice of inner would raise this count to 2.
    ASSERT_EQ(group->Count(), 1u);
    EXPECT_EQ(static_cast<GL_List*>(group->GetChild(0))->Count(), 1u);
}

TEST_F(CompoundToolTest, WithoutADrawingCompoundLeavesTheObjectsWhereTheyAre)
{
    GL_Line* line = NewLine(0, 0, 10, 0);
    // This tool has no canvas and so no way to a drawing. The menu item still empties the choice,
    // but it moves nothing.
    CompoundTool loose;
    loose.Activate(nullptr);
    ToolEvent e = tooltest::Click(0, 0);
    SnapCandidate onLine = StartOf(line);
    loose.HandleInput(&e, &onLine);
    ChooseMenuItem(loose, CompoundTool::MENUID_COMPOUND);
    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{line});
    EXPECT_NE(loose.Chosen().IsEmpty(), 0);
}

// ------------------------------------------------------------ path mode

struct EndCase {
    const char* what;
    bool atEnd;
    Point start; // of the line once appended
    Point end;
};

TEST_F(CompoundToolTest, TheClickedEndBecomesTheSegmentsStart)
{
    const EndCase cases[] = {
        {"clicked at its start: unchanged", false, {0, 0}, {10, 5}},
        {"clicked at its end: reversed", true, {10, 5}, {0, 0}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Line* line = NewLine(0, 0, 10, 5);
        // Choosing path mode again abandons the path of the case before, so the count below starts
        // from an empty path.
        Choose(tool, CompoundTool::MODE_PATH);
        // Clicked at its end, the line from (0, 0) to (10, 5) is turned round to run from (10, 5)
        // to (0, 0). The path then goes on from the end that was not clicked.
        const ToolResult r = ClickOn(c.atEnd ? FinishOf(line) : StartOf(line));
        EXPECT_EQ(r.flags, uint32_t(TOOLRES_REDRAW_ALL));
        ExpectPoint(line->GetStart(), c.start);
        ExpectPoint(line->GetEnd(), c.end);
        // The tool remembers this point, because a later click there closes the path.
        ExpectPoint(tool.GetPathStart(), c.start);
        GL_Path* path = tool.GetPath();
        ASSERT_EQ(path->Count(), 1u);
        EXPECT_EQ(path->GetChild(0), line);
        EXPECT_EQ(line->GetParent(), layer.get()); // collected, still in its layer
        EXPECT_EQ(tool.Chosen().Contains(line, 0), 1);
        ExpectPoint(path->GetPreviewEnd(), c.end); // the rubber line starts at its end
    }
}

TEST_F(CompoundToolTest, MovesDragTheRubberLineOnceThePathHasASegment)
{
    GL_Line* line = NewLine(0, 0, 10, 0);
    Choose(tool, CompoundTool::MODE_PATH);
    // Without a segment there is no point to draw a rubber line from, so the move answers nothing.
    EXPECT_EQ(MoveTo(3, 3).flags, 0u);
    ClickOn(StartOf(line));
    const ToolResult r = MoveTo(20, 7);
    EXPECT_EQ(r.flags, uint32_t(TOOLRES_CHANGED));
    EXPECT_EQ(r.object(), tool.GetPath());
    ExpectPoint(tool.GetPath()->GetPreviewEnd(), {20, 7});
    // A later click on the next object answers nothing of its own.
    GL_Line* next = NewLine(20, 7, 30, 7);
    EXPECT_EQ(ClickOn(StartOf(next)).flags, 0u);
    EXPECT_EQ(tool.GetPath()->Count(), 2u);
}

TEST_F(CompoundToolTest, ClickingTheFirstStartAgainClosesAndAddsThePath)
{
    GL_Line* first = NewLine(0, 0, 10, 0);
    GL_Line* second = NewLine(10, 0, 10, 10);
    GL_Line* third = NewLine(0, 10, 10, 10); // runs the other way
    Choose(tool, CompoundTool::MODE_PATH);
    GL_Path* path = tool.GetPath();
    ClickOn(StartOf(first));
    ClickOn(StartOf(second));
    // The third line is clicked at its finish, (10, 10), where the second one ends. It is
    // therefore reversed, and its start is expected at (10, 10) further down.
    ClickOn(FinishOf(third));
    // Collecting moves nothing: the three lines remain direct children of the layer until the path
    // is finished.
    EXPECT_EQ(LayerChildren().size(), 3u);
    // The first line is already in the path, and the click falls on the path's start, so it closes
    // the path instead of adding a segment.
    ClickOn(EndOf(first, {0, 0}, CANDFLAG_OPEN_START));

    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{path});
    EXPECT_EQ(path->IsClosed(), 1);
    EXPECT_EQ(path->IsCollecting(), 0);
    const std::vector<GL_Object*> segments(path->GetChildren().begin(), path->GetChildren().end());
    // These are the clicked lines themselves, in click order. Unlike a group, a path makes no
    // copies.
    EXPECT_EQ(segments, (std::vector<GL_Object*>{first, second, third}));
    for (GL_Object* s : segments) {
        EXPECT_EQ(s->GetParent(), path);
        EXPECT_NE(s->TestFlags(OBJFLAG_PATHMEMBER), 0);
    }
    ExpectPoint(third->GetStart(), {10, 10});
    EXPECT_EQ(rebuilt, std::vector<GL_Object*>{&project});
    EXPECT_EQ(Made(), path);
    EXPECT_GE(shown->refreshes, 1);
    EXPECT_NE(project.IsModified(), 0);

    // The next path starts afresh.
    ASSERT_NE(tool.GetPath(), path);
    // The finished path now belongs to the drawing, so the tool must go on with a different one.
    EXPECT_NE(tool.GetPath()->IsEmpty(), 0);
    EXPECT_EQ(tool.GetPath()->IsCollecting(), 1);
    EXPECT_NE(tool.Chosen().IsEmpty(), 0);
}

TEST_F(CompoundToolTest, AUsedEndAwayFromTheStartsLevelAndPlumbLineChangesNothing)
{
    GL_Line* first = NewLine(0, 0, 10, 5);
    Choose(tool, CompoundTool::MODE_PATH);
    ClickOn(StartOf(first));
    // The point (10, 5) shares neither coordinate with the start (0, 0), and its line is already
    // used. The click must not close the path, add the line again or turn it round.
    EXPECT_EQ(ClickOn(EndOf(first, {10, 5}, CANDFLAG_OPEN_END)).flags, 0u);
    EXPECT_EQ(tool.GetPath()->Count(), 1u);
    EXPECT_EQ(tool.GetPath()->IsClosed(), 0);
    ExpectPoint(first->GetStart(), {0, 0}); // not reversed a second time
    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{first});
}

// A first segment that runs plumb or level from the start: its far end
// shares a coordinate with the start but is no closing point.
TEST_F(CompoundToolTest, AnEndLevelWithTheStartDoesNotClose)
{
    // The first end shares x with the start and the second shares y. A click closes the path when
    // both coordinates match, not just one.
    for (Point end : {Point{0, 10}, Point{10, 0}}) {
        SCOPED_TRACE(testing::Message() << end.x << "," << end.y);
        GL_Line* first = NewLine(0, 0, end.x, end.y);
        Choose(tool, CompoundTool::MODE_PATH);
        ClickOn(StartOf(first));
        ClickOn(EndOf(first, end, CANDFLAG_OPEN_END));
        EXPECT_EQ(tool.GetPath()->Count(), 1u);
        EXPECT_EQ(tool.GetPath()->IsClosed(), 0);
        EXPECT_EQ(tool.GetPath()->IsCollecting(), 1) << "still being built";
        // Abandons the path so that the next round begins with an empty one.
        tool.Break(canvas);
    }
}

struct FinishCase {
    const char* what;
    IPTR menuItem;
    int32_t closed;
};

// The second line starts away from the first one's end: the path joins them
// with a straight connection.
TEST_F(CompoundToolTest, TheMenuFinishesThePathOpenOrClosed)
{
    const FinishCase cases[] = {
        {"End Path", CompoundTool::MENUID_END_PATH, 0},
        {"Close Path", CompoundTool::MENUID_CLOSE_PATH, 1},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Line* a = NewLine(0, 0, 10, 0);
        GL_Line* b = NewLine(20, 5, 30, 5);
        Choose(tool, CompoundTool::MODE_PATH);
        // Taken before the path is finished, because the tool then replaces it with a new one.
        GL_Path* path = tool.GetPath();
        ClickOn(StartOf(a));
        ClickOn(StartOf(b));
        ChooseMenuItem(tool, c.menuItem);
        // The layer still holds the path of the round before, so the new one is looked for at the
        // end.
        EXPECT_EQ(layer->GetChildren().back(), path);
        EXPECT_EQ(layer->Contains(a, 0), 0);
        EXPECT_EQ(layer->Contains(b, 0), 0);
        // The first line ends at (10, 0) and the second starts at (20, 5). The connection across
        // that gap is not counted as a segment.
        EXPECT_EQ(path->Count(), 2u);
        EXPECT_EQ(path->IsClosed(), c.closed);
        EXPECT_EQ(a->GetParent(), path);
        EXPECT_EQ(Made(), path);
        EXPECT_NE(tool.GetPath(), path);
    }
}

TEST_F(CompoundToolTest, APathOfOneSegmentCanBeFinishedEitherWay)
{
    GL_Line* open = NewLine(0, 0, 10, 0);
    GL_Line* closed = NewLine(0, 20, 10, 30);
    Choose(tool, CompoundTool::MODE_PATH);
    GL_Path* openPath = tool.GetPath();
    ClickOn(StartOf(open));
    ChooseMenuItem(tool, CompoundTool::MENUID_END_PATH);
    GL_Path* closedPath = tool.GetPath();
    // Clicked at its finish, the line is reversed, and the path now starts at (10, 30).
    ClickOn(FinishOf(closed));
    // The same point again, now offered as the line's start. It is the path's start, so a single
    // segment is enough to close.
    ClickOn(EndOf(closed, {10, 30}, CANDFLAG_OPEN_START));
    EXPECT_EQ(LayerChildren(), (std::vector<GL_Object*>{openPath, closedPath}));
    EXPECT_EQ(openPath->IsClosed(), 0);
    EXPECT_EQ(closedPath->IsClosed(), 1);
    EXPECT_EQ(openPath->Count(), 1u);
    EXPECT_EQ(closedPath->Count(), 1u);
}

TEST_F(CompoundToolTest, SegmentsTakenOutOfTheDrawingWhileCollectedStayOut)
{
    GL_Line* kept = NewLine(0, 0, 10, 0);
    GL_Line* deleted = NewLine(10, 0, 20, 0);
    Choose(tool, CompoundTool::MODE_PATH);
    GL_Path* path = tool.GetPath();
    ClickOn(StartOf(kept));
    ClickOn(StartOf(deleted));
    // The line leaves the layer after it was collected. Finishing the path has to drop it, or the
    // path would bring a deleted object back into the drawing.
    layer->Remove(deleted);
    ChooseMenuItem(tool, CompoundTool::MENUID_END_PATH);
    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{path});
    EXPECT_EQ(path->GetChildren(), GL_List::Children{kept});
    EXPECT_NE(deleted->GetParent(), path);

    // A path all of whose segments went is not added.
    GL_Line* gone = NewLine(40, 0, 50, 0);
    ClickOn(StartOf(gone));
    layer->Remove(gone);
    rebuilt.clear();
    ChooseMenuItem(tool, CompoundTool::MENUID_END_PATH);
    EXPECT_EQ(LayerChildren(), std::vector<GL_Object*>{path});
    EXPECT_TRUE(rebuilt.empty());
    // The path that was not added is gone from the tool as well, and an empty one is ready.
    EXPECT_NE(tool.GetPath()->IsEmpty(), 0);
}

// Break (also on a tool change or a load), a mode change and an activation
// abandon the path under construction: its segments stay in their layers.
TEST_F(CompoundToolTest, AbandoningAPathLeavesItsSegmentsInTheirLayers)
{
    enum Action { BREAK, OPTION, ACTIVATE };
    for (Action action : {BREAK, OPTION, ACTIVATE}) {
        SCOPED_TRACE(action);
        GL_Line* a = NewLine(0, 0, 10, 0);
        // Runs from (30, 0) to (20, 0) and is clicked at its finish, so it is turned round.
        // Abandoning the path does not undo that.
        GL_Line* b = NewLine(30, 0, 20, 0);
        Choose(tool, CompoundTool::MODE_PATH);
        ClickOn(StartOf(a));
        ClickOn(FinishOf(b));
        canvasObjects.clear();
        shown->refreshes = 0;
        // A frame set by hand, so that the check after Break shows it was really removed.
        shown->framed = a;
        const std::vector<GL_Object*> before = LayerChildren();

        ToolResult r;
        // The option names the mode already in force, so the path is abandoned even though the
        // mode does not change.
        if (action == BREAK)
            r = tool.Break(canvas);
        else if (action == OPTION)
            tool.OptionChanged(CompoundTool::MODE_PATH);
        else
            tool.Activate(canvas);

        EXPECT_EQ(LayerChildren(), before);
        EXPECT_EQ(a->GetParent(), layer.get());
        EXPECT_EQ(b->GetParent(), layer.get());
        EXPECT_EQ(b->TestFlags(OBJFLAG_PATHMEMBER), 0);
        ExpectPoint(b->GetStart(), {20, 0}); // reversed when it was clicked
        EXPECT_NE(tool.GetPath()->IsEmpty(), 0);
        EXPECT_NE(tool.Chosen().IsEmpty(), 0);
        EXPECT_EQ(tool.BuildContextMenu(), nullptr);
        if (action == BREAK) {
            // The canvas wipes the preview off the drawing.
            EXPECT_EQ(r.flags, uint32_t(TOOLRES_REDRAW));
            // The canvas was handed one entry, a null object, which means that nothing is being
            // made any more.
            EXPECT_EQ(canvasObjects, std::vector<GL_Object*>{nullptr});
            EXPECT_EQ(shown->framed, nullptr);
        }
        // OptionChanged is called directly here, so no canvas applies a result; the tool has to
        // ask for the refresh itself, and does so once.
        if (action == OPTION) {
            EXPECT_EQ(shown->refreshes, 1);
        }
    }
    // The segments did not leave their layers in any of the three rounds, so the object tree had
    // no reason to be rebuilt.
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_EQ(tool.Break(canvas).flags, 0u); // nothing under way
}

// ------------------------------------------------------------ snapping

struct CatchCase {
    const char* what;
    Point at;
    int compoundOwner; // index into the drawing's objects, -1 for nothing caught
    // Also an index or -1. It differs from the compound column where a point is caught but is no
    // free end, as at the line's centre handle (30, 20).
    int pathOwner;
};

TEST_F(CompoundToolTest, PathModeCatchesOnlyFreeEnds)
{
    GL_Line* line = NewLine(20, 20, 40, 20);
    auto* triangle = Own(new GL_Polygon);
    triangle->AddPoint(60, 20);
    triangle->AddPoint(80, 20);
    triangle->AddPoint(70, 40);
    triangle->SetClosed(1);
    auto* rectangle = Own(new GL_Rectangle);
    rectangle->SetCorner1(20, 60);
    rectangle->SetCorner2(40, 80);
    auto* polyline = Own(new GL_Polygon);
    polyline->AddPoint(60, 60);
    polyline->AddPoint(80, 60);
    polyline->AddPoint(80, 80);
    polyline->SetClosed(0);
    // The order matters: the cases refer to these objects by index, from 0 for the line to 3 for
    // the open polygon.
    GL_Object* objects[] = {line, triangle, rectangle, polyline};

    const CatchCase cases[] = {
        {"line start", {20, 20}, 0, 0},
        {"line end", {40, 20}, 0, 0},
        {"line box centre handle", {30, 20}, 0, -1},
        {"closed polygon corner", {60, 20}, 1, -1},
        {"rectangle corner", {20, 60}, 2, -1},
        {"open polygon inner point", {80, 60}, 3, -1},
        {"open polygon end", {80, 80}, 3, 3},
        {"grid point", {150, 150}, -1, -1},
    };
    const uint32_t mask = tool.Activate(canvas).kindMask();
    for (int32_t mode : {CompoundTool::MODE_COMPOUND, CompoundTool::MODE_PATH}) {
        Choose(tool, mode);
        for (const CatchCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == CompoundTool::MODE_PATH ? " (path)" : " (compound)"));
            // A new engine for each case, so that nothing caught before can carry over.
            SnapEngine engine{&project};
            engine.SetFilter(&tool);
            engine.SetKindMask(mask);
            // The pointer is 0.1 beside the point, so the catch has to come from snapping and not
            // from an exact hit.
            ToolEvent e = tooltest::MoveTo(c.at.x + 0.1, c.at.y);
            SnapCandidate* caught = engine.Snap(&e);
            const int expected = mode == CompoundTool::MODE_PATH ? c.pathOwner : c.compoundOwner;
            if (expected < 0) {
                // The engine hands back a candidate even when it catches nothing; a kind of 0 says
                // so.
                EXPECT_EQ(caught->kind, 0);
            } else {
                EXPECT_NE(caught->kind, 0);
                EXPECT_EQ(caught->owner, objects[expected]);
            }
        }
    }
}

TEST_F(CompoundToolTest, AUsedObjectIsCaughtOnlyAtThePathsStart)
{
    GL_Line* first = NewLine(0, 0, 10, 10);
    Choose(tool, CompoundTool::MODE_PATH);
    ClickOn(StartOf(first));
    struct Offer {
        Point at;
        bool kept;
    };
    // The path's start is kept and the line's far end is refused. The last two points share one
    // coordinate with the start, which is not enough.
    const Offer offers[] = {{{0, 0}, true}, {{10, 10}, false}, {{0, 20}, false}, {{20, 0}, false}};
    for (const Offer& o : offers) {
        SCOPED_TRACE(testing::Message() << o.at.x << "," << o.at.y);
        // The points are offered alike as open ends of the used line, so the position alone
        // decides. The filter refuses a candidate by setting its kind to 0.
        SnapCandidate c = EndOf(first, o.at, CANDFLAG_OPEN_END);
        tool.FilterCandidate(&c);
        EXPECT_EQ(c.kind != 0, o.kept);
    }
}

// A path or group passes its members' ends off as its own; taking one in
// as a segment would write a path inside the new path's outline.
TEST_F(CompoundToolTest, EndsInsidePathsAndGroupsAreNeverSegments)
{
    auto* path = Own(new GL_Path);
    auto* segment = new GL_Line;
    segment->SetStart(0, 0);
    segment->SetEnd(10, 0);
    path->Add(segment);
    // The member goes ahead of its container in the list and is deleted before it.
    owned.insert(owned.begin(), segment);
    auto* group = Own(new GL_Compound);
    auto* member = new GL_Line;
    member->SetStart(0, 30);
    member->SetEnd(10, 30);
    group->Add(member);
    owned.insert(owned.begin(), member);
    Choose(tool, CompoundTool::MODE_PATH);

    SnapEngine engine{&project};
    engine.SetFilter(&tool);
    // Leaves out the grid, which could otherwise be caught in place of a refused end and hide the
    // refusal.
    engine.SetKindMask(SNAPKIND_GRID);
    for (Point at : {Point{0, 0}, Point{10, 0}, Point{0, 30}, Point{10, 30}}) {
        ToolEvent e = tooltest::MoveTo(at.x, at.y);
        EXPECT_EQ(engine.Snap(&e)->kind, 0) << at.x << "," << at.y;
    }
    // These clicks bypass the engine and its filter: the tool itself must also refuse a path or a
    // group as a segment.
    ClickOn(EndOf(path, {0, 0}, CANDFLAG_OPEN_START));
    ClickOn(EndOf(group, {0, 30}, CANDFLAG_OPEN_START));
    EXPECT_NE(tool.GetPath()->IsEmpty(), 0);
    EXPECT_EQ(LayerChildren(), (std::vector<GL_Object*>{path, group}));
}

} // namespace
