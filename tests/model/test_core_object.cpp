/*
 * Checks the behaviour that every drawable object inherits: corners and box, flags, names, snap
 * handles, scaling, filler ownership, and the walks up to the layer, project and containers. Most
 * tests set corners through the setters and read the box back with ExpectBox. Fillers come from
 * the heap through SolidFiller, belong to the object they are given to, and are released by hand
 * with DeleteFiller before a test ends. The last tests install global hooks for texts and editors
 * and set them back to null, since a hook left behind would reach later tests in the same process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core_test_support.h"
#include "model/GL_Filler.h"
#include "model/GL_Object.h"
#include "model/GL_ParentFiller.h"
#include "model/ModelHooks.h"
#include "model/SnapQuery.h"

using namespace coretest;

namespace {

// Compares all four box sides with a tolerance of a few rounding steps, so corners that come out
// of a calculation still match.
void ExpectBox(GL_Object& o, double x1, double y1, double x2, double y2)
{
    const BBox& b = o.GetBox();
    EXPECT_DOUBLE_EQ(b.x1, x1);
    EXPECT_DOUBLE_EQ(b.y1, y1);
    EXPECT_DOUBLE_EQ(b.x2, x2);
    EXPECT_DOUBLE_EQ(b.y2, y2);
}

// The caller gets a heap object. Passing it to SetFiller hands it over, after which SetFiller or
// DeleteFiller on that object deletes it.
GL_Filler* SolidFiller(uint32_t colour, double angle = 0.0)
{
    GL_Filler* f = new GL_Filler();
    f->SetColor(colour);
    f->SetAngle(angle);
    return f;
}

} // namespace

TEST(ObjectRoot, NewObjectHasTheDefaults)
{
    GL_Object o;
    LineStyle s = o.GetStyle();
    EXPECT_DOUBLE_EQ(s.width, 1.0);
    EXPECT_EQ(s.join, LINEJOIN_ROUND);
    EXPECT_EQ(s.cap, LINECAP_FLAT);
    EXPECT_EQ(s.color, 0xff000000u);
    EXPECT_EQ(s.dashCount, 0);
    EXPECT_EQ(s.dashes[0], 0.0);
    ExpectBox(o, 0, 0, 0, 0);
    EXPECT_EQ(o.GetParent(), nullptr);
    // Asking for an inherited filler is fine without a parent: the search ends at once with null.
    EXPECT_EQ(o.GetFiller(1), nullptr);
    EXPECT_STREQ(o.GetName(), "");
    // TestFlags answers 1 when any bit of the mask is set, so a zero for the full mask proves that
    // no flag is on.
    EXPECT_EQ(o.TestFlags(0xffffffffu), 0);
    EXPECT_EQ(o.GetKind(), OBJKIND_SINGLE);
    EXPECT_EQ(o.GetType(), OBJTYPE_NONE);
}

TEST(ObjectRoot, UpdateBBoxOrdersTheCorners)
{
    GL_Object o;
    o.SetP1(5, 9);
    o.SetP2(1, 2);
    // Each axis is sorted on its own: x 5 and 1 become 1 and 5, y 9 and 2 become 2 and 9.
    o.UpdateBBox();
    ExpectBox(o, 1, 2, 5, 9);
}

TEST(ObjectRoot, FlagOperations)
{
    // The second row clears a bit that is not set, which must leave it off and not toggle it. In
    // the third, 0x1f without 0x11 leaves 0x0e.
    struct Row {
        uint32_t start;
        uint32_t clear;
        uint32_t after;
    } rows[] = {{0x5, 0x4, 0x1}, {0x1, 0x4, 0x1}, {0x1f, 0x11, 0x0e}};
    for (const Row& r : rows) {
        GL_Object o;
        o.SetFlags(r.start);
        o.ClearFlags(r.clear);
        // The loop visits all 32 bits; shifting the top bit out of the unsigned value gives 0 and
        // ends it.
        for (uint32_t bit = 1; bit; bit <<= 1)
            EXPECT_EQ(o.TestFlags(bit), (r.after & bit) ? 1 : 0) << std::hex << r.start << " bit " << bit;
    }
    GL_Object o;
    o.SetFlags(0x2);
    // Only one of the two bits in the mask is set, and that is enough for a yes.
    EXPECT_EQ(o.TestFlags(0x6), 1);
}

TEST(ObjectRoot, OffersTheNineBoxHandlesInOrder)
{
    GL_Object o;
    o.SetP1(0, 0);
    o.SetP2(2, 1);
    SnapEngine engine(&o);
    RecordingTool tool;
    engine.SetFilter(&tool);
    SnapQuery ev;
    // The pointer sits on the centre of the 2 by 1 box, so the corners are about 1.118 away and
    // the centre handle is at distance 0.
    ev.x = 1.0;
    ev.y = 0.5;
    ev.scale = 1.0; // radius 5 mm: every handle is in reach
    engine.Snap(&ev);

    struct Expected {
        int32_t id;
        double x, y;
    } expected[] = {
        {HANDLE_TOP_LEFT, 0, 0},      {HANDLE_TOP_RIGHT, 2, 0}, {HANDLE_BOTTOM_RIGHT, 2, 1},
        {HANDLE_BOTTOM_LEFT, 0, 1},   {HANDLE_MID_LEFT, 0, 0.5}, {HANDLE_MID_RIGHT, 2, 0.5},
        {HANDLE_BOTTOM_MID, 1, 1},    {HANDLE_TOP_MID, 1, 0},   {HANDLE_MID, 1, 0.5},
    };
    // Stops the test on a wrong count, because the loop below indexes nine entries without
    // checking.
    ASSERT_EQ(tool.seen.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const SnapCandidate& c = tool.seen[i];
        EXPECT_EQ(c.id, expected[i].id) << i;
        EXPECT_EQ(c.kind, SNAPKIND_HANDLE);
        EXPECT_EQ(c.owner, &o);
        EXPECT_EQ(c.flags, 0u);
        EXPECT_DOUBLE_EQ(c.x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(c.y, expected[i].y) << i;
        EXPECT_NEAR(c.distance, std::hypot(expected[i].x - 1.0, expected[i].y - 0.5), 1e-12);
    }
}

TEST(ObjectRoot, HandleOnThePointerHasDistanceZeroAndFarPointerGetsNone)
{
    GL_Object o;
    o.SetP1(10, 10);
    o.SetP2(30, 20);
    SnapEngine engine(&o);
    RecordingTool tool;
    engine.SetFilter(&tool);
    SnapQuery ev;
    // The reach is 5 divided by the scale, here 1.25. The handle nearest to the corner at (30, 20)
    // is the right middle at (30, 15), 5 away, so only the corner answers.
    ev.scale = 4.0; // 1.25 mm
    ev.x = 30;
    ev.y = 20;
    engine.Snap(&ev);
    ASSERT_EQ(tool.seen.size(), 1u);
    EXPECT_EQ(tool.seen[0].id, HANDLE_BOTTOM_RIGHT);
    EXPECT_EQ(tool.seen[0].distance, 0.0);

    // The tool adds to its list on every snap, so the earlier hit has to go before an empty result
    // can mean anything.
    tool.seen.clear();
    ev.x = 50;
    ev.y = 50;
    engine.Snap(&ev);
    EXPECT_TRUE(tool.seen.empty());
}

TEST(ObjectRoot, ScalingMarksTheProjectModifiedOnlyWhenThereIsOne)
{
    // ScaleX keeps x = 10 fixed and doubles the distance from it, so 20 becomes 30. ScaleY about 0
    // by 3 turns 1 and 5 into 3 and 15. A factor of -1 sends the corners to (-2, -4) and (-6, -8),
    // and the box must still come out with its smaller values first.
    struct Row {
        const char* what;
        void (*scale)(GL_Object&);
        BBox before, after;
    } rows[] = {
        {"ScaleX", [](GL_Object& o) { o.ScaleX(10, 2); }, {10, 0, 20, 5}, {10, 0, 30, 5}},
        {"ScaleY", [](GL_Object& o) { o.ScaleY(0, 3); }, {10, 1, 20, 5}, {10, 3, 20, 15}},
        {"Scale", [](GL_Object& o) { Point p{0, 0}; o.Scale(p, 0.5); }, {2, 4, 6, 8}, {1, 2, 3, 4}},
        {"Scale flips", [](GL_Object& o) { Point p{0, 0}; o.Scale(p, -1); }, {2, 4, 6, 8}, {-6, -8, -2, -4}},
    };
    for (const Row& r : rows) {
        for (bool inProject : {false, true}) {
            FakeProject project;
            FakeLayer layer;
            project.Add(&layer);
            GL_Object o;
            o.SetP1(r.before.x1, r.before.y1);
            o.SetP2(r.before.x2, r.before.y2);
            if (inProject)
                layer.Add(&o);
            // Building the tree marked the project, so the reset has to come after the Adds and
            // directly before the scaling.
            project.modified = 0;
            r.scale(o);
            // ExpectBox reports failures from inside the helper; the trace adds which row and
            // which setting was running.
            SCOPED_TRACE(std::string(r.what) + (inProject ? " in project" : " alone"));
            ExpectBox(o, r.after.x1, r.after.y1, r.after.x2, r.after.y2);
            EXPECT_EQ(project.modified, inProject ? 1 : 0);
        }
    }
}

TEST(ObjectRoot, SettersAndMovingDoNotMarkModified)
{
    FakeProject project;
    GL_Object o;
    project.Add(&o);
    project.modified = 0;
    o.SetP1(0, 0);
    o.SetP2(4, 2);
    o.SetX1(1);
    // After SetX1 the box runs from (1, 0) to (4, 2), so it is 3 wide and 2 high. Centred on (10,
    // 10) it spans 8.5 to 11.5 and 9 to 11.
    o.MoveCentreTo(10, 10);
    LineStyle s;
    o.SetStyle(s);
    o.SetName("x");
    o.SetFlags(OBJFLAG_SELECTED);
    EXPECT_EQ(project.modified, 0);
    ExpectBox(o, 8.5, 9, 11.5, 11);
}

TEST(ObjectRoot, ResizeFallsBackToUniformScaleWhenTheShapeAsksForIt)
{
    class Uniform : public GL_Object {
    public:
        // A yes for this mode makes a resize along one axis scale both.
        int32_t NeedsUniformScale(int32_t mode) override { return mode == RESIZE_AXES; }
    };
    Uniform u;
    u.SetP1(0, 0);
    u.SetP2(2, 2);
    Point origin{0, 0};
    // Only x is asked to double, but y goes from 2 to 4 too. The plain object further down keeps
    // its x of 2 when y is resized.
    u.ResizeX(origin, 2);
    ExpectBox(u, 0, 0, 4, 4);

    GL_Object plain;
    plain.SetP1(0, 0);
    plain.SetP2(2, 2);
    plain.ResizeY(origin, 2);
    ExpectBox(plain, 0, 0, 2, 4);
}

TEST(ObjectRoot, RotateMarksModifiedAndTurnsTheFiller)
{
    FakeProject project;
    GL_Object o;
    project.Add(&o);
    project.modified = 0;
    o.SetFiller(SolidFiller(0xff00ff00, 1.0));
    o.Rotate(0.5);
    EXPECT_EQ(project.modified, 1);
    // Rotation adds to the filler's angle: 1.0 plus 0.5 gives 1.5.
    EXPECT_DOUBLE_EQ(o.GetFiller(0)->GetAngle(), 1.5);
    EXPECT_DOUBLE_EQ(o.GetFiller(0)->GetTotalAngle(), 1.5);
    o.DeleteFiller();
}

TEST(ObjectRoot, OuterCornersGrowByHalfTheLineWidth)
{
    GL_Object o;
    o.SetP1(1, 2);
    o.SetP2(3, 4);
    LineStyle s;
    s.width = 2.0;
    o.SetStyle(s);
    EXPECT_DOUBLE_EQ(o.GetOuterP1().x, 0.0);
    EXPECT_DOUBLE_EQ(o.GetOuterP1().y, 1.0);
    EXPECT_DOUBLE_EQ(o.GetOuterP2().x, 4.0);
    EXPECT_DOUBLE_EQ(o.GetOuterP2().y, 5.0);
}

TEST(ObjectFill, SetFillerDeletesTheOldOneButNeverTheSharedParentFiller)
{
    GL_Object o;
    o.SetFiller(SolidFiller(1)); // replaced below: ASan reports a leak if not deleted
    GL_Filler* second = SolidFiller(2);
    o.SetFiller(second);
    o.SetFiller(second); // the same filler again must not be deleted
    EXPECT_EQ(o.GetFiller(0)->GetColor(), 2u);
    // Switching to the shared filler deletes the second one. The calls after it take the shared
    // one off again, once through SetFiller and once through DeleteFiller, and both must leave it
    // alive for its other users.
    o.SetFiller(&sharedParentFiller);
    o.SetFiller(nullptr);
    o.SetFiller(&sharedParentFiller);
    o.DeleteFiller();
    EXPECT_EQ(o.GetFiller(0), nullptr);
    EXPECT_EQ(sharedParentFiller.GetType(), FILLTYPE_PARENT);
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
}

TEST(ObjectFill, DuplicateGivesAnIndependentFiller)
{
    GL_Object source;
    source.SetP1(1, 2);
    source.SetP2(3, 4);
    source.SetName("original");
    source.SetFiller(SolidFiller(0x80ff0000, 0.25));
    std::unique_ptr<GL_Object> copy(source.Duplicate());
    GL_Filler* copied = copy->GetFiller(0);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source.GetFiller(0));
    EXPECT_EQ(copied->GetColor(), 0x80ff0000u);
    EXPECT_DOUBLE_EQ(copied->GetAngle(), 0.25);
    EXPECT_STREQ(copy->GetName(), "original");
    ExpectBox(*copy, 1, 2, 3, 4);
    // The source's filler is deleted first on purpose: if the duplicate only pointed at it, the
    // next read would touch freed memory.
    source.DeleteFiller();
    EXPECT_EQ(copy->GetFiller(0)->GetColor(), 0x80ff0000u); // still alive
    copy->DeleteFiller();
}

TEST(ObjectFill, CloneSharesTheFillerUntilDuplicated)
{
    GL_Object source;
    source.SetFiller(SolidFiller(7));
    std::unique_ptr<GL_Object> clone(source.Clone());
    // Clone copies the pointer, so two objects now refer to one filler and only one of them may
    // delete it. Duplicate is the call to use when the copy must live on its own.
    EXPECT_EQ(clone->GetFiller(0), source.GetFiller(0));
    source.DeleteFiller();
}

TEST(ObjectFill, CopyWithFillerKeepsTheDestinationsFillerObject)
{
    GL_Object source;
    source.SetP1(5, 5);
    source.SetP2(6, 6);
    source.SetFiller(SolidFiller(0xff112233, 0.5));

    GL_Object dst;
    GL_Filler* own = SolidFiller(0xff000000);
    dst.SetFiller(own);
    // The destination already has a filler of the same class, so the values are written into it
    // and its address stays the same. Pointers to it that are held elsewhere remain valid.
    source.CopyWithFiller(&dst);
    EXPECT_EQ(dst.GetFiller(0), own);
    EXPECT_EQ(own->GetColor(), 0xff112233u);
    EXPECT_DOUBLE_EQ(own->GetAngle(), 0.5);
    ExpectBox(dst, 5, 5, 6, 6);

    GL_Object bare;
    // With no filler to write into, the destination gets a new one of its own and not the source's
    // pointer.
    source.CopyWithFiller(&bare);
    ASSERT_NE(bare.GetFiller(0), nullptr);
    EXPECT_NE(bare.GetFiller(0), source.GetFiller(0));
    EXPECT_EQ(bare.GetFiller(0)->GetColor(), 0xff112233u);

    GL_Object unfilled;
    unfilled.CopyWithFiller(&dst); // dst ends without a filler; own is deleted
    EXPECT_EQ(dst.GetFiller(0), nullptr);

    source.DeleteFiller();
    bare.DeleteFiller();
}

TEST(ObjectFill, CopyWithFillerNeverWritesIntoTheSharedParentFillerOrAnotherClass)
{
    GL_Object source;
    source.SetFiller(SolidFiller(0xffabcdef));

    GL_Object member;
    member.SetFiller(&sharedParentFiller);
    // Writing in place here would recolour every object that uses the shared filler. The member
    // must end up with a separate solid filler, and the shared one keeps colour 0.
    source.CopyWithFiller(&member);
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
    ASSERT_NE(member.GetFiller(0), &sharedParentFiller);
    EXPECT_EQ(member.GetFiller(0)->GetType(), FILLTYPE_SOLID);
    EXPECT_EQ(member.GetFiller(0)->GetColor(), 0xffabcdefu);

    GL_Object other;
    other.SetFiller(new GL_ParentFiller());
    source.CopyWithFiller(&other); // other class: replaced by a clone
    EXPECT_EQ(other.GetFiller(0)->GetType(), FILLTYPE_SOLID);

    source.DeleteFiller();
    member.DeleteFiller();
    other.DeleteFiller();
}

TEST(ObjectFill, FillerCopyToCopiesTheBaseFieldsEvenAcrossClasses)
{
    GL_Filler solid;
    solid.SetColor(0x12345678);
    solid.SetAngle(2.0);
    GL_ParentFiller parentKind;
    // Colour and angle belong to the common base and are copied, but the type comes from the class
    // of the target, so it still answers as a parent filler.
    solid.CopyTo(&parentKind);
    EXPECT_EQ(parentKind.GetColor(), 0x12345678u);
    EXPECT_EQ(parentKind.GetType(), FILLTYPE_PARENT);
    // The shared filler can be cloned like any other, and the clone is a separate object that its
    // holder may delete.
    std::unique_ptr<GL_Filler> clone(sharedParentFiller.Clone());
    EXPECT_NE(clone.get(), &sharedParentFiller);
    EXPECT_EQ(clone->GetType(), FILLTYPE_PARENT);
}

TEST(ObjectFill, GetFillerInheritsOnlyWhenAsked)
{
    FakeLayer layer;
    GL_List group;
    layer.Add(&group);
    GL_Object member;
    group.Add(&member);
    group.SetFiller(SolidFiller(9));

    // With 0 the object answers for itself only; with 1 it climbs to the group when it has no
    // filler of its own. Its own filler wins as soon as it has one.
    EXPECT_EQ(member.GetFiller(0), nullptr);
    EXPECT_EQ(member.GetFiller(1), group.GetFiller(0));
    GL_Filler* own = SolidFiller(3);
    member.SetFiller(own);
    EXPECT_EQ(member.GetFiller(1), own);
    // The walk starts at the layer and goes down through the group to the member, so this one call
    // releases both fillers.
    layer.DeleteFiller();
    EXPECT_EQ(group.GetFiller(1), nullptr);
    EXPECT_EQ(member.GetFiller(0), nullptr);
}

TEST(ObjectTree, LayerAndProjectWalks)
{
    FakeProject project;
    FakeLayer layer;
    GL_List constructionLines; // a container between a layer and its lines
    GL_List group;
    GL_Object inGroup, line, loose;
    project.Add(&layer);
    layer.Add(&constructionLines);
    layer.Add(&group);
    group.Add(&inGroup);
    constructionLines.Add(&line);

    EXPECT_EQ(project.GetProject(), &project);
    EXPECT_EQ(layer.GetProject(), &project);
    EXPECT_EQ(inGroup.GetProject(), &project);
    EXPECT_EQ(line.GetProject(), &project);
    EXPECT_EQ(inGroup.GetLayer(), &layer);
    // The climb from the line passes over the container in between, so the direct parent of an
    // object need not be its layer.
    EXPECT_EQ(line.GetLayer(), &layer);
    EXPECT_EQ(project.GetLayer(), nullptr);
    EXPECT_EQ(loose.GetProject(), nullptr);
    EXPECT_EQ(loose.GetLayer(), nullptr);

    group.Remove(&inGroup); // the parent is left as it was
    EXPECT_EQ(inGroup.GetProject(), &project);
}

TEST(ObjectTree, AttributeLockFollowsTheContainers)
{
    FakeLayer layer;
    LockingList path(ATTRLOCK_PATH);
    LockingList merge(ATTRLOCK_MERGE);
    GL_Object direct, inPath, inMerge;
    layer.Add(&direct);
    layer.Add(&path);
    layer.Add(&merge);
    path.Add(&inPath);
    merge.Add(&inMerge);
    GL_Object loose;
    // With inherit 0 the containers are not asked, so the path member is unlocked. With 1, a path
    // container is reported to its member as a container lock, while a merge container passes on
    // its own lock value.
    struct Row {
        GL_Object* o;
        int16_t inherit;
        int32_t lock;
    } rows[] = {{&direct, 1, ATTRLOCK_NONE}, {&inPath, 0, ATTRLOCK_NONE}, {&inPath, 1, ATTRLOCK_CONTAINER},
                {&inMerge, 1, ATTRLOCK_MERGE}, {&loose, 1, ATTRLOCK_NONE}};
    for (const Row& r : rows)
        EXPECT_EQ(r.o->GetAttributeLock(r.inherit), r.lock);
}

TEST(ObjectNames, PathMembersAnswerAnEmptyName)
{
    GL_Object o;
    o.SetName("Segment");
    // The flag only hides the name. It stays stored, and clearing the flag brings "Segment" back.
    o.SetFlags(OBJFLAG_PATHMEMBER);
    EXPECT_STREQ(o.GetName(), "");
    o.ClearFlags(OBJFLAG_PATHMEMBER);
    EXPECT_STREQ(o.GetName(), "Segment");
    // A null name is accepted and reads back as an empty string, never as null.
    o.SetName(nullptr);
    EXPECT_STREQ(o.GetName(), "");
}

TEST(ObjectNames, LongNamesAreCutAtACharacterBoundary)
{
    // At most 299 bytes are kept. After 298 letters a two-byte character would need 300, so both
    // its bytes go and 298 remain. After 296 letters a three-byte character ends exactly at 299
    // and stays.
    struct Row {
        std::string input;
        size_t expectedLength;
    } rows[] = {
        {std::string(299, 'a'), 299},
        {std::string(300, 'a'), 299},
        {std::string(5000, 'b'), 299},
        // a two-byte character straddling byte 299 is dropped whole
        {std::string(298, 'a') + "\xC3\xA9" + "tail", 298},
        // a three-byte character ending exactly at byte 299 is kept
        {std::string(296, 'a') + "\xE2\x82\xAC" + "x", 299},
    };
    for (const Row& r : rows) {
        GL_Object o;
        o.SetName(r.input.c_str());
        EXPECT_EQ(std::strlen(o.GetName()), r.expectedLength) << r.input.size();
        // The length alone would not show damaged text; this checks that the kept part is an exact
        // beginning of the input.
        EXPECT_EQ(r.input.compare(0, r.expectedLength, o.GetName()), 0);
    }
}

namespace {
const char* FakeCatalog(int32_t id)
{
    // Static, so the returned pointer stays valid after the call. The next lookup overwrites the
    // text, so a caller who needs it longer must copy it.
    static std::string text;
    text = "text" + std::to_string(id);
    return text.c_str();
}

// An arbitrary address used only for comparison; it points at no object and must never be
// dereferenced.
ObjectTool* const kFakeEditor = reinterpret_cast<ObjectTool*>(0x1234);
int32_t askedKind = -1;
GL_Object* askedObject = nullptr;
ObjectTool* FakeEditors(int32_t kind, GL_Object* obj)
{
    askedKind = kind;
    askedObject = obj;
    return kFakeEditor;
}
} // namespace

TEST(ObjectHooks, TypeNamesGoThroughTheCatalogHook)
{
    class Typed : public GL_Object {
    public:
        explicit Typed(int32_t t) : type(t) {}
        int32_t GetType() override { return type; }
        int32_t type;
    };
    // The ids are not one plain offset from the type: 0 to 7 give 15 to 22, 10 to 13 give 23 to
    // 26, while 8 and 9 give 27 and 28. Types outside the table, negative ones included, fall back
    // to 15, the same id as type 0.
    struct Row {
        int32_t type;
        int32_t catalogId;
    } rows[] = {{0, 15},  {1, 16},  {2, 17},  {3, 18},  {4, 19},  {5, 20},   {6, 21},   {7, 22},   {8, 27},
                {9, 28},  {10, 23}, {11, 24}, {12, 25}, {13, 26}, {14, 29},  {15, 30},  {101, 15}, {103, 15},
                {1000, 15}, {-3, 15}};
    // Without a hook the type name is an empty string, so callers can print it without a null
    // check.
    SetTextLookupHook(nullptr);
    EXPECT_STREQ(Typed(8).GetTypeName(), "");
    SetTextLookupHook(&FakeCatalog);
    for (const Row& r : rows) {
        Typed o(r.type);
        EXPECT_EQ(o.GetTypeCatalogId(), r.catalogId) << r.type;
        EXPECT_EQ(std::string(o.GetTypeName()), "text" + std::to_string(r.catalogId)) << r.type;
    }
    SetTextLookupHook(nullptr);
}

TEST(ObjectHooks, EditToolIsThePlainEditorOfTheHook)
{
    GL_Object o;
    SetEditToolHook(nullptr);
    EXPECT_EQ(o.GetEditTool(), nullptr);
    SetEditToolHook(&FakeEditors);
    EXPECT_EQ(o.GetEditTool(), kFakeEditor);
    // The fake editor hook stores what it was asked, which shows that the object requests the
    // plain kind and passes itself along.
    EXPECT_EQ(askedKind, EDITOR_PLAIN);
    EXPECT_EQ(askedObject, &o);
    SetEditToolHook(nullptr);
    EXPECT_EQ(LookupPropertiesGroup(&o), nullptr);
}
