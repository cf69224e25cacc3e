/*
 * Drives the list that holds an object's children, checking order, parent links, neighbour lookup,
 * copying, filler release, saving, snapping and rendering. Each test builds a small tree from
 * stack objects, makes one kind of change, then reads the outcome back through ChildrenOf, the
 * parent pointers or a helper that records calls. Where the project's modified field matters, it
 * is set back to zero first, because building the tree marks the project too. Parent links steer
 * many results: removal and neighbour lookup follow the parent a child names, and removal leaves
 * that link in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "model/GL_Filler.h"
#include "model/GL_List.h"
#include "model/GL_ParentFiller.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

using namespace coretest;

namespace {
// Copies the child pointers into a vector so that one comparison covers order, count and repeated
// children. The objects themselves are not copied.
std::vector<GL_Object*> ChildrenOf(GL_List& l)
{
    return {l.GetChildren().begin(), l.GetChildren().end()};
}
} // namespace

TEST(ObjectList, AddSetsTheParentAndMarksModified)
{
    FakeProject project;
    GL_List layer;
    project.Add(&layer);
    EXPECT_EQ(project.modified, 1);
    // Adding the layer has just marked the project, so without this reset the check after Add
    // would pass even if Add marked nothing.
    project.modified = 0;

    GL_Object a, b;
    layer.Add(&a);
    EXPECT_EQ(a.GetParent(), &layer);
    EXPECT_EQ(project.modified, 1);
    project.modified = 0;
    layer.AddFront(&b);
    EXPECT_EQ(project.modified, 1);
    EXPECT_EQ(ChildrenOf(layer), (std::vector<GL_Object*>{&b, &a}));

    project.modified = 0;
    // Null is ignored at both ends, so the count stays at the two real children.
    layer.Add(nullptr);
    layer.AddFront(nullptr);
    EXPECT_EQ(layer.Count(), 2u);
}

TEST(ObjectList, RemoveLeavesTheParentAndTakesEveryOccurrence)
{
    FakeProject project;
    GL_List layer;
    project.Add(&layer);
    GL_Object a, b;
    layer.Add(&a);
    layer.Add(&b);
    // The list now reads a, b, a. One Remove has to drop both entries of a, leaving only b.
    layer.Add(&a);
    project.modified = 0;
    layer.Remove(&a);
    EXPECT_EQ(ChildrenOf(layer), (std::vector<GL_Object*>{&b}));
    EXPECT_EQ(a.GetParent(), &layer);
    EXPECT_EQ(project.modified, 1);

    GL_Object orphan;
    project.modified = 0;
    // An object without a parent and a null pointer both leave the list as it was, and neither
    // marks the project.
    layer.Remove(&orphan);
    layer.Remove(nullptr);
    EXPECT_EQ(project.modified, 0);
    EXPECT_EQ(layer.Count(), 1u);
}

// Once a snap has made the list's contiguous copy of its children, taking
// one out goes through that copy: from the front, the middle and the end,
// and a child held twice, the order stays the list's, and snaps afterwards
// find exactly the children that are left.
TEST(ObjectList, RemovingAfterASnapKeepsTheOrderAndWhatSnapsFind)
{
    GL_List layer;
    // Sized once and never grown, because the list keeps pointers into this vector and a
    // reallocation would leave them dangling.
    std::vector<GL_Object> objects(200);
    std::vector<GL_Object*> expected;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Object i has its top-left corner at (i, 0), so a snap at x = 100, y = 0 lands exactly on
        // a handle of object 100.
        objects[i].SetP1(double(i), 0);
        objects[i].SetP2(double(i) + 0.5, 0.5);
        layer.Add(&objects[i]);
        expected.push_back(&objects[i]);
    }
    layer.Add(&objects[7]); // held twice
    expected.push_back(&objects[7]);
    SnapEngine engine(&layer);
    RecordingTool tool;
    engine.SetFilter(&tool);
    SnapQuery ev;
    ev.scale = 4.0;
    // The order picks out the cases: the front, the end, the middle, the child held twice, the
    // follower of the one already taken out (101 after 100), and the child that became the front
    // once 0 was gone.
    for (size_t gone : {size_t(0), size_t(199), size_t(100), size_t(7), size_t(101), size_t(1)}) {
        // Snapping before each removal makes sure the contiguous copy exists when Remove runs.
        engine.Snap(&ev);
        layer.Remove(&objects[gone]);
        // Erases every match, so both entries of object 7 leave the expected order, as they must
        // leave the list.
        expected.erase(std::remove(expected.begin(), expected.end(), &objects[gone]), expected.end());
        ASSERT_EQ(ChildrenOf(layer), expected) << "after taking out " << gone;
        ev.x = double(gone);
        ev.y = 0.0;
        tool.seen.clear();
        engine.Snap(&ev);
        // Objects stand only 1 apart, so neighbours may answer here as well. That is why the
        // owners are checked instead of expecting an empty result.
        for (const SnapCandidate& c : tool.seen)
            EXPECT_NE(c.owner, &objects[gone]) << "a snap found " << gone << " after it left";
        // A neighbour that stays is found where it is.
        const size_t neighbour = gone < 150 ? 150 : 50;
        // The neighbour is 150 for every removed index except 199, which uses 50. Neither number
        // is in the removal sequence, so the object is still in the list on each pass.
        ev.x = double(neighbour);
        ev.y = 0.0;
        tool.seen.clear();
        engine.Snap(&ev);
        EXPECT_TRUE(std::any_of(tool.seen.begin(), tool.seen.end(),
                                [&](const SnapCandidate& c) { return c.owner == &objects[neighbour]; }))
            << "after taking out " << gone;
    }
}

// A copy of a list holds the same children in nodes of its own: taking one
// out of the copy leaves the original whole.
TEST(ObjectList, TakingAChildOutOfACopyLeavesTheOriginalWhole)
{
    GL_List original;
    GL_Object a, b, c;
    for (GL_Object* o : {&a, &b, &c})
        original.Add(o);
    EXPECT_EQ(original.GetNextChild(&a), &b); // the contiguous copy is made
    GL_List copy(original);
    // Both lists hold b, but b can name only one parent, and Remove hands the request on to that
    // parent. The link is therefore set to the list being tested before each removal.
    b.SetParent(&copy);
    copy.Remove(&b);
    EXPECT_EQ(ChildrenOf(copy), (std::vector<GL_Object*>{&a, &c}));
    EXPECT_EQ(ChildrenOf(original), (std::vector<GL_Object*>{&a, &b, &c}));
    b.SetParent(&original);
    original.Remove(&b);
    EXPECT_EQ(ChildrenOf(original), (std::vector<GL_Object*>{&a, &c}));
    copy.RemoveAll();
    original.RemoveAll();
}

TEST(ObjectList, RemoveHandsOnToTheRealParent)
{
    FakeProject asked, owning;
    GL_List askedLayer, owningLayer;
    asked.Add(&askedLayer);
    owning.Add(&owningLayer);
    GL_Object o, stay;
    owningLayer.Add(&o);
    askedLayer.Add(&stay);
    asked.modified = owning.modified = 0;

    // The asked list does not hold o. It follows o's parent link to the owning list, which does
    // the removal, while its own child stays untouched.
    askedLayer.Remove(&o);
    EXPECT_TRUE(owningLayer.IsEmpty());
    EXPECT_EQ(ChildrenOf(askedLayer), (std::vector<GL_Object*>{&stay}));
    EXPECT_EQ(asked.modified, 1); // the list asked marks its own project
    EXPECT_EQ(owning.modified, 1); // and the real parent marks its own
}

TEST(ObjectList, InsertBefore)
{
    GL_List l;
    GL_Object a, b, c, stranger, first;
    l.Add(&a);
    l.Add(&b);
    // Before this call the list is a, b; c goes in directly ahead of b, giving a, c, b.
    l.InsertBefore(&c, &b);
    EXPECT_EQ(ChildrenOf(l), (std::vector<GL_Object*>{&a, &c, &b}));
    GL_Object x;
    l.InsertBefore(&x, &stranger); // not a child: appended
    EXPECT_EQ(ChildrenOf(l).back(), &x);
    // A null position means the front, unlike an unknown sibling, which sends the new child to the
    // end.
    l.InsertBefore(&first, nullptr);
    EXPECT_EQ(ChildrenOf(l).front(), &first);
    EXPECT_EQ(first.GetParent(), &l);
    EXPECT_EQ(x.GetParent(), &l);
    // A null newcomer is ignored. The five children are first, a, c, b and x.
    l.InsertBefore(nullptr, &a);
    EXPECT_EQ(l.Count(), 5u);
}

TEST(ObjectList, ContainsDirectAndRecursive)
{
    GL_List top, inner, deepest;
    GL_Object a, nested, deep, outside;
    top.Add(&a);
    top.Add(&inner);
    inner.Add(&nested);
    inner.Add(&deepest);
    deepest.Add(&deep);
    // Without recursion only the top list's own children count, so nested gives 0 at first and 1
    // once recursion is on. The object called deep sits two lists down, which shows that the
    // search goes on past the first inner list.
    struct Row {
        GL_Object* obj;
        int32_t recursive;
        int32_t expected;
    } rows[] = {{&a, 0, 1},   {&nested, 0, 0}, {&nested, 1, 1}, {&deep, 1, 1},
                {&outside, 1, 0}, {nullptr, 1, 0}, {&inner, 0, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(top.Contains(r.obj, r.recursive), r.expected);
}

TEST(ObjectList, GetChildByIndex)
{
    GL_List l;
    GL_Object a, b, c;
    l.Add(&a);
    l.Add(&b);
    l.Add(&c);
    // Valid indexes run from 0 to 2 here; a negative index, or one at or past the count, answers
    // null.
    struct Row {
        int32_t index;
        GL_Object* expected;
    } rows[] = {{-1, nullptr}, {0, &a}, {1, &b}, {2, &c}, {3, nullptr}, {1000, nullptr}};
    for (const Row& r : rows)
        EXPECT_EQ(l.GetChild(r.index), r.expected) << r.index;
}

TEST(ObjectList, NextAndPreviousChild)
{
    GL_List l, other, empty;
    GL_Object a, b, c, x, y, orphan;
    l.Add(&a);
    l.Add(&b);
    l.Add(&c);
    other.Add(&x);
    other.Add(&y);
    // Null stands for a place outside the list: its next child is the first, a, and its previous
    // child is the last, c. Real children give null when they run off either end.
    struct Row {
        GL_Object* child;
        GL_Object* next;
        GL_Object* previous;
    } rows[] = {
        {nullptr, &a, &c}, {&a, &b, nullptr}, {&b, &c, &a}, {&c, nullptr, &b},
        {&x, &y, nullptr}, // delegated to the list that holds it
        {&orphan, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(l.GetNextChild(r.child), r.next);
        EXPECT_EQ(l.GetPreviousChild(r.child), r.previous);
    }
    EXPECT_EQ(empty.GetNextChild(nullptr), nullptr);
    EXPECT_EQ(empty.GetPreviousChild(nullptr), nullptr);

    // A child that names this list but was removed from it is not found.
    l.Remove(&b);
    // Removal kept b's parent link, so the question is not delegated elsewhere; this list looks
    // for b itself and finds nothing.
    EXPECT_EQ(l.GetNextChild(&b), nullptr);
}

TEST(ObjectList, RemoveAllKeepsTheParents)
{
    FakeProject project;
    GL_List l;
    project.Add(&l);
    GL_Object a, b, c;
    l.Add(&a);
    l.Add(&b);
    l.Add(&c);
    project.modified = 0;
    // Unlike Remove, emptying the whole list leaves the project unmarked. The children keep naming
    // the list as their parent.
    l.RemoveAll();
    EXPECT_EQ(l.IsEmpty(), 1);
    EXPECT_EQ(a.GetParent(), &l);
    EXPECT_EQ(c.GetParent(), &l);
    EXPECT_EQ(project.modified, 0);
}

TEST(ObjectList, DeleteFillerWalksTheTreeAndSparesTheSharedFiller)
{
    GL_List compound;
    GL_Object m1, m2;
    compound.Add(&m1);
    compound.Add(&m2);
    auto* own = new GL_Filler();
    compound.SetFiller(own);
    // Many objects may point at this one filler, so the walk must only detach it from m1, while
    // the fillers made with new are deleted.
    m1.SetFiller(&sharedParentFiller);
    m2.SetFiller(new GL_Filler());
    compound.DeleteFiller();
    EXPECT_EQ(compound.GetFiller(0), nullptr);
    EXPECT_EQ(m1.GetFiller(0), nullptr);
    EXPECT_EQ(m2.GetFiller(0), nullptr);
    EXPECT_EQ(sharedParentFiller.GetType(), FILLTYPE_PARENT); // still alive
}

TEST(ObjectList, SaveSetsEachChildsStyleBeforeItSaves)
{
    GL_List l;
    SavingObject a, b;
    LineStyle s;
    s.width = 2;
    a.SetStyle(s);
    s.width = 3;
    b.SetStyle(s);
    l.Add(&a);
    l.Add(&b);
    RecordingSaver saver;
    l.Save(&saver);
    // The style comes before the geometry for each child, so the second line is written with width
    // 3 and not with the 2 left over from the first.
    EXPECT_EQ(saver.calls, (std::vector<std::string>{"style 2", "line", "style 3", "line"}));
}

TEST(ObjectList, CatchAsksTheChildrenButOffersNoHandlesOfItsOwn)
{
    GL_List l;
    l.SetP1(0, 0);
    l.SetP2(10, 10);
    SnapEngine engine(&l);
    RecordingTool tool;
    engine.SetFilter(&tool);
    SnapQuery ev;
    ev.scale = 4.0;
    // The list has a box of its own, yet without children the tool is offered nothing.
    engine.Snap(&ev);
    EXPECT_TRUE(tool.seen.empty());

    GL_Object child;
    // The child is 100 units wide and high, so its other handles lie far out of reach and exactly
    // one candidate is expected.
    child.SetP1(0, 0);
    child.SetP2(100, 100);
    l.Add(&child);
    engine.Snap(&ev);
    ASSERT_EQ(tool.seen.size(), 1u);
    EXPECT_EQ(tool.seen[0].owner, &child);
    EXPECT_EQ(tool.seen[0].id, HANDLE_TOP_LEFT);
}

namespace {
// Records the order in which objects are rendered.
class RenderLog : public GL_Object {
public:
    // Every logger in a test appends to the same string, held by reference, so that string has to
    // outlive the loggers.
    RenderLog(std::string& l, char n) : log(l), tag(n) {}
    void DrawContent(RenderBuffer*) override { log += tag; }
    std::string& log;
    char tag;
};
} // namespace

TEST(ObjectList, RenderBelowAndAboveCompareOnlyDirectChildren)
{
    std::string log;
    GL_List layer, group;
    RenderLog a(log, 'a'), inner(log, 'i'), c(log, 'c'), d(log, 'd');
    layer.Add(&a);
    layer.Add(&group);
    group.Add(&inner);
    layer.Add(&c);
    layer.Add(&d);
    RenderBuffer rb(8, 8);

    // The layer draws a, the group with i, c, then d. RenderBelow stops only at a direct child:
    // given the nested i it never meets it and draws "aicd", i included. RenderAbove climbs from i
    // to the group and starts behind it, giving "cd". Null draws everything below but nothing
    // above.
    struct Row {
        const char* what;
        bool below;
        GL_Object* obj;
        std::string rendered;
    } rows[] = {
        {"below a direct child", true, &c, "ai"},
        {"below a nested object renders its container whole", true, &inner, "aicd"},
        {"below nothing", true, nullptr, "aicd"},
        {"above a direct child", false, &c, "d"},
        {"above a nested object starts after its container", false, &inner, "cd"},
        {"above the last child", false, &d, ""},
        {"above an object of another list", false, nullptr, ""},
    };
    for (const Row& r : rows) {
        log.clear();
        // The answer is 1 even when nothing gets drawn, so it cannot be used to tell whether there
        // was output.
        int32_t answer = r.below ? layer.RenderBelow(&rb, r.obj) : layer.RenderAbove(&rb, r.obj);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(log, r.rendered) << r.what;
    }
    // This object has a parent, but the parent is not in the layer, so there is no starting point
    // and nothing is drawn.
    GL_List elsewhere;
    RenderLog stranger(log, 's');
    elsewhere.Add(&stranger);
    log.clear();
    layer.RenderAbove(&rb, &stranger);
    EXPECT_EQ(log, "");
    log.clear();
    layer.DrawContent(&rb);
    EXPECT_EQ(log, "aicd");
}
