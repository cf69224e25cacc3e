/*
 * Checks GL_Compound, a group of shapes: what members take over on joining and leaving, how
 * transforms, copies and snapping pass through the group, and how a combined group is drawn. Tests
 * build groups with GroupOf from members made by MakeLine and MakeCircle, and GroupPtr frees the
 * group with whatever it then holds. So a member that a test takes out must be put back or deleted
 * by hand. Fills are inherited through one shared filler object, which tests recognise by its
 * address.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/GL_Line.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The caller gets ownership and normally passes it on by adding the line to a group held in a
// GroupPtr.
GL_Line* MakeLine(double x1, double y1, double x2, double y2)
{
    auto* line = new GL_Line();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

GL_Circle* MakeCircle(double cx, double cy, double r)
{
    auto* circle = new GL_Circle();
    circle->SetRadius(r);
    circle->MoveCentreTo(cx, cy);
    return circle;
}

// The sharp join differs from the round one a new group has, so a member that gives up this style
// for the group's shows it in the join as well as in colour and width. Colours are written with
// red, green and blue in the lower three bytes.
LineStyle StyleOf(uint32_t colour, double width)
{
    LineStyle s;
    s.color = colour;
    s.width = width;
    s.join = LINEJOIN_SHARP;
    return s;
}

// A group owns nothing; the test owns the group and all its members.
struct GroupDeleter {
    // The group goes last because both calls before it still work on it. Whatever has been removed
    // from the group by then is not freed here.
    void operator()(GL_Compound* g) const
    {
        member_list::DeleteMembers(g);
        g->DeleteFiller();
        delete g;
    }
};
using GroupPtr = std::unique_ptr<GL_Compound, GroupDeleter>;

// Members keep the order of the list, which GetChild and LineAt rely on. From here on the returned
// pointer is responsible for them, so they must not be deleted elsewhere while they are in the
// group.
GroupPtr GroupOf(std::initializer_list<GL_Object*> members)
{
    GroupPtr group(new GL_Compound());
    for (GL_Object* m : members)
        group->Add(m);
    return group;
}

// The cast is not checked, so the index must name a member that was added as a line.
GL_Line* LineAt(GL_Compound& group, int index)
{
    return static_cast<GL_Line*>(group.GetChild(index));
}

void ExpectPoint(Point actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-6) << what;
    EXPECT_NEAR(actual.y, y, 1e-6) << what;
}

void ExpectBoxIsUnionOfMembers(GL_Compound& group)
{
    // The box starts inside out, so the first member replaces all four sides. With no members it
    // would stay at 1e9, which is not what an empty group holds, so the group must have at least
    // one. Minimum and maximum only pick values, which is why the comparison can be exact.
    BBox u{1e9, 1e9, -1e9, -1e9};
    for (GL_Object* m : group.GetChildren()) {
        u.x1 = std::min(u.x1, m->GetBox().x1);
        u.y1 = std::min(u.y1, m->GetBox().y1);
        u.x2 = std::max(u.x2, m->GetBox().x2);
        u.y2 = std::max(u.y2, m->GetBox().y2);
    }
    EXPECT_EQ(group.GetBox().x1, u.x1);
    EXPECT_EQ(group.GetBox().y1, u.y1);
    EXPECT_EQ(group.GetBox().x2, u.x2);
    EXPECT_EQ(group.GetBox().y2, u.y2);
}

} // namespace

// An empty group's box is inside out, with its low corner at 20000000 and its high corner at
// -20000000. Any real box lowers the one and raises the other, so the first member alone decides
// the result.
TEST(CompoundMembers, EmptyGroupHasInvertedBoxAndOneMemberGivesItsBox)
{
    GL_Compound empty;
    EXPECT_EQ(empty.GetType(), OBJTYPE_COMPOUND);
    EXPECT_EQ(empty.GetBox().x1, 20000000.0);
    EXPECT_EQ(empty.GetBox().y1, 20000000.0);
    EXPECT_EQ(empty.GetBox().x2, -20000000.0);
    EXPECT_EQ(empty.GetBox().y2, -20000000.0);

    GroupPtr group = GroupOf({MakeLine(1, 2, 7, 9)});
    EXPECT_EQ(group->GetBox().x1, 1.0);
    EXPECT_EQ(group->GetBox().y1, 2.0);
    EXPECT_EQ(group->GetBox().x2, 7.0);
    EXPECT_EQ(group->GetBox().y2, 9.0);
}

TEST(CompoundMembers, AddedMemberTakesGroupStyleAndKeepsItWhenRemoved)
{
    GL_Line* line = MakeLine(0, 0, 10, 0);
    LineStyle red = StyleOf(0xFFFF0000, 3.0);
    line->SetStyle(red);
    // Joining replaces the member's red, 3 wide, sharp style with the new group's own: black,
    // width 1, round join.
    GroupPtr group = GroupOf({line});
    EXPECT_EQ(line->GetParent(), group.get());
    EXPECT_EQ(line->GetStyle().color, 0xFF000000u);
    EXPECT_EQ(line->GetStyle().width, 1.0);
    EXPECT_EQ(line->GetStyle().join, LINEJOIN_ROUND);

    // The group's own style changes alone.
    LineStyle blue = StyleOf(0xFF0000FF, 2.0);
    // A style set on the group later does not reach members that are already in it. They take the
    // group's style only at the moment they join.
    group->SetStyle(blue);
    EXPECT_EQ(group->GetStyle().color, 0xFF0000FFu);
    EXPECT_EQ(line->GetStyle().color, 0xFF000000u);

    // Without its last member the group goes back to the inside-out box. The line keeps the style
    // it took over, and as the group no longer holds it the test has to delete it.
    group->Remove(line);
    EXPECT_EQ(group->Count(), 0u);
    EXPECT_EQ(group->GetBox().x1, 20000000.0);
    EXPECT_EQ(line->GetStyle().color, 0xFF000000u);
    delete line;
}

TEST(CompoundMembers, FillOfGroupIsInheritedThroughTheSharedParentFiller)
{
    // The group's fill decides: if it has one, a joining member gets the shared parent filler even
    // when it came with a fill of its own. A group without a fill leaves the member's filler, or
    // its lack of one, as it was.
    struct Case {
        const char* name;
        bool groupFilled;
        bool memberFilled;
        bool expectShared;
    } cases[] = {
        {"plain group, member without fill", false, false, false},
        {"plain group, filled member", false, true, false},
        {"filled group, member without fill", true, false, true},
        {"filled group, filled member", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group(new GL_Compound());
        if (c.groupFilled)
            group->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
        GL_Line* line = MakeLine(0, 0, 5, 5);
        GL_Filler* own = c.memberFilled ? (new GL_Filler())->SetColor(0xFF123456) : nullptr;
        line->SetFiller(own);
        group->Add(line);
        if (c.expectShared) {
            // The address is compared, not the type: inheriting members all point to the same
            // shared object, which no member owns.
            EXPECT_EQ(line->GetFiller(0), &sharedParentFiller);
        } else {
            EXPECT_EQ(line->GetFiller(0), own);
        }
        // Taken out again, a member that took the group's fill gets a copy
        // of it, so it looks the same; any other keeps its own.
        group->Remove(line);
        GL_Filler* outside = line->GetFiller(0);
        if (c.expectShared) {
            ASSERT_NE(outside, nullptr);
            EXPECT_NE(outside, &sharedParentFiller);
            // The copy has to be a separate object. If the member left with the group's own
            // filler, two shapes would hold it and both would delete it.
            EXPECT_NE(outside, group->GetFiller(0));
            EXPECT_EQ(outside->GetType(), FILLTYPE_SOLID);
            EXPECT_EQ(outside->GetColor(), 0xFF00FF00u);
        } else {
            EXPECT_EQ(outside, own);
        }
        // Goes back in so that the group's deleter frees the line along with the group.
        group->Add(line);
    }
    // Dropping the fillers of a tree only unlinks the shared one.
    GroupPtr group(new GL_Compound());
    group->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
    group->Add(MakeLine(0, 0, 1, 1));
    group->DeleteFiller();
    EXPECT_EQ(group->GetChild(0)->GetFiller(0), nullptr);
    // The shared filler outlives every group, so dropping a tree's fillers must leave it usable
    // for the next one.
    EXPECT_EQ(sharedParentFiller.GetType(), FILLTYPE_PARENT);

    // A member of a group whose fill was taken away leaves with no fill.
    GroupPtr unfilled(new GL_Compound());
    GL_Line* member = MakeLine(0, 0, 1, 1);
    // The member points to the shared filler while its group has no fill. On removal there is
    // nothing to copy, so it ends with none and does not keep a reference to a parent it has left.
    member->SetFiller(&sharedParentFiller);
    unfilled->Add(member);
    unfilled->Remove(member);
    EXPECT_EQ(member->GetFiller(0), nullptr);
    unfilled->Add(member);
}

TEST(CompoundMembers, TransformsActOnEveryMemberAndTheBoxFollows)
{
    struct Case {
        const char* name;
        std::function<void(GL_Compound&)> apply;
        Point start0, end0, start1, end1;
    } cases[] = {
        {"move centre", [](GL_Compound& g) { g.MoveCentreTo(20, 30); }, {10, 20}, {20, 20}, {20, 30}, {30, 40}},
        {"scale x", [](GL_Compound& g) { g.ScaleX(0, 2); }, {0, 0}, {20, 0}, {20, 10}, {40, 20}},
        {"scale y", [](GL_Compound& g) { g.ScaleY(0, 2); }, {0, 0}, {10, 0}, {10, 20}, {20, 40}},
        {"scale", [](GL_Compound& g) { Point o{0, 0}; g.Scale(o, 0.5); }, {0, 0}, {5, 0}, {5, 5}, {10, 10}},
        {"rotate quarter", [](GL_Compound& g) { g.Rotate(kPi / 2); }, {20, 0}, {20, 10}, {10, 10}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = GroupOf({MakeLine(0, 0, 10, 0), MakeLine(10, 10, 20, 20)});
        c.apply(*group);
        ExpectPoint(LineAt(*group, 0)->GetStart(), c.start0.x, c.start0.y, "first start");
        ExpectPoint(LineAt(*group, 0)->GetEnd(), c.end0.x, c.end0.y, "first end");
        ExpectPoint(LineAt(*group, 1)->GetStart(), c.start1.x, c.start1.y, "second start");
        ExpectPoint(LineAt(*group, 1)->GetEnd(), c.end1.x, c.end1.y, "second end");
        // The group's box must be brought up to date after its members change, or its handles and
        // its pivot for the next transform would be out of place.
        ExpectBoxIsUnionOfMembers(*group);
    }
}

TEST(CompoundMembers, RotatingTwoCirclesMovesTheirCentresAndKeepsTheirRadii)
{
    // The radii differ so that the pivot, the middle of the box at 5.5, is not the midpoint of the
    // two centres, which is 5. Turning about 5.5 takes the left centre, 5.5 to its left, to y =
    // -5.5 and the right one, 4.5 to its right, to y = 4.5.
    auto* left = MakeCircle(0, 0, 2);
    auto* right = MakeCircle(10, 0, 3);
    GroupPtr group = GroupOf({left, right}); // box (-2, -3) to (13, 3), centre (5.5, 0)
    group->Rotate(kPi / 2);
    ExpectPoint(left->GetCentre(), 5.5, -5.5, "left centre");
    ExpectPoint(right->GetCentre(), 5.5, 4.5, "right centre");
    EXPECT_NEAR(left->GetRadius(), 2.0, 1e-9);
    EXPECT_NEAR(right->GetRadius(), 3.0, 1e-9);
    ExpectBoxIsUnionOfMembers(*group);
}

TEST(CompoundMembers, NeedsUniformScaleWhenAnyMemberDoes)
{
    GroupPtr lines = GroupOf({MakeLine(0, 0, 1, 1), MakeLine(2, 2, 3, 3)});
    EXPECT_EQ(lines->NeedsUniformScale(RESIZE_AXES), 0);
    // One circle is enough to bind the whole group, because a one-axis stretch would turn it into
    // something a circle cannot hold. A resize that is already proportional needs no such limit.
    GroupPtr mixed = GroupOf({MakeLine(0, 0, 1, 1), MakeCircle(5, 5, 1)});
    EXPECT_EQ(mixed->NeedsUniformScale(RESIZE_AXES), 1);
    EXPECT_EQ(mixed->NeedsUniformScale(RESIZE_PROPORTIONAL), 0);
}

TEST(CompoundCopies, CloneHasNewMembersInOrderAndIsIndependent)
{
    GroupPtr source = GroupOf({MakeLine(0, 0, 10, 0), MakeCircle(20, 20, 4)});
    source->SetCombined(1);
    LineStyle thick = StyleOf(0xFF112233, 5.0);
    source->SetStyle(thick);
    source->SetName("outline");
    GroupPtr copy(static_cast<GL_Compound*>(source->Clone()));
    ASSERT_EQ(copy->Count(), 2u);
    EXPECT_NE(copy->GetChild(0), source->GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->GetType(), OBJTYPE_LINE);
    EXPECT_EQ(copy->GetChild(1)->GetType(), OBJTYPE_CIRCLE);
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.get());
    // Clone copies the members but not the group's own settings: the combined flag, name and line
    // style come out as in a new group. Callers that need them must carry them over themselves.
    EXPECT_EQ(copy->IsCombined(), 0);
    EXPECT_STREQ(copy->GetName(), "");
    EXPECT_EQ(copy->GetStyle().width, 1.0);

    // Moving the copy would also shift the source if the two shared any member.
    copy->MoveCentreTo(100, 100);
    ExpectPoint(LineAt(*source, 0)->GetStart(), 0, 0, "source unchanged");
    EXPECT_NEAR(source->GetChild(1)->GetCentre().x, 20.0, 1e-9);
}

TEST(CompoundCopies, DuplicateOfFilledGroupGivesEveryoneFillersOfTheirOwn)
{
    GroupPtr source(new GL_Compound());
    source->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
    source->Add(MakeLine(0, 0, 1, 1));
    // Duplicate, unlike a plain join, gives the group and its members filler objects of their own.
    GroupPtr copy(static_cast<GL_Compound*>(source->Duplicate()));
    ASSERT_NE(copy->GetFiller(0), nullptr);
    EXPECT_NE(copy->GetFiller(0), source->GetFiller(0));
    EXPECT_EQ(copy->GetFiller(0)->GetColor(), 0xFF00FF00u);
    GL_Filler* memberFill = copy->GetChild(0)->GetFiller(0);
    ASSERT_NE(memberFill, nullptr);
    EXPECT_NE(memberFill, &sharedParentFiller);
    // The member still inherits, but through a private filler of the parent type and not the
    // shared object. Code that asks whether a member inherits must therefore look at the type as
    // well as the address.
    EXPECT_EQ(memberFill->GetType(), FILLTYPE_PARENT);
}

TEST(CompoundCopies, CopyToReplacesTheDestinationsMembers)
{
    GroupPtr source = GroupOf({MakeLine(0, 0, 10, 0), MakeLine(5, 5, 6, 6)});
    // The destination's old members, a nested group among them, go for good.
    GroupPtr destination = GroupOf({MakeCircle(50, 50, 1), GroupOf({MakeLine(1, 1, 2, 2)}).release()});
    destination->SetFiller((new GL_Filler())->SetColor(0xFF0000FF));
    LineStyle red = StyleOf(0xFFFF0000, 2.0);
    destination->SetStyle(red);
    source->CopyTo(destination.get());
    ASSERT_EQ(destination->Count(), 2u);
    EXPECT_NE(destination->GetChild(0), source->GetChild(0));
    ExpectPoint(LineAt(*destination, 0)->GetEnd(), 10, 0, "copied geometry");
    // The destination keeps its own style and fill, and the copied members take these on as any
    // joining member does: red lines with the shared parent filler, not the look they had in the
    // source.
    EXPECT_EQ(destination->GetChild(0)->GetStyle().color, 0xFFFF0000u);
    EXPECT_EQ(destination->GetChild(0)->GetFiller(0), &sharedParentFiller);
    ExpectBoxIsUnionOfMembers(*destination);
}

TEST(CompoundSnapping, MembersPointsBelongToTheGroupAndOnlyItsHandlesAreOffered)
{
    GL_Line* line = MakeLine(0, 0, 10, 0);
    GroupPtr group = GroupOf({line, MakeLine(0, 10, 10, 10)});
    // The lines span a box from (0, 0) to (10, 10). The pointer at (5, 5) is 5 mm from either
    // line, beyond the snap radius, so only the group's middle handle is there to be caught.
    struct Case {
        const char* name;
        double x, y;
        int32_t kind;
        int32_t id;
    } cases[] = {
        {"member end point", 10.0, 0.3, SNAPKIND_POINT, 2},
        {"group corner handle", 0.2, 0.2, SNAPKIND_HANDLE, HANDLE_TOP_LEFT},
        {"group middle handle", 5.0, 5.0, SNAPKIND_HANDLE, HANDLE_MID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapEngine engine(nullptr);
        SnapQuery event;
        // The scale is set before Snap and the pointer position after it, and only then is Catch
        // called. Each case uses a new engine, so no candidates carry over.
        event.scale = 4.0;
        engine.Snap(&event);
        event.x = c.x;
        event.y = c.y;
        group->Catch(&event, &engine, nullptr);
        bool found = false;
        for (uint32_t i = 0; i < engine.GetCount(); ++i) {
            const SnapCandidate& cand = engine.GetCandidates()[i];
            // Points found by the members are reported under the group, since selecting one has to
            // pick up the group as a whole.
            EXPECT_EQ(cand.owner, group.get()) << "kind " << cand.kind;
            if (cand.kind == c.kind && cand.id == c.id)
                found = true;
        }
        EXPECT_TRUE(found);
        // The group takes over ownership only while its members are asked. If the engine still
        // named an owner afterwards, the next shape's candidates would go to this group.
        EXPECT_EQ(engine.GetCatchOwner(), nullptr);
    }
}

TEST(CompoundSnapping, InnermostGroupOwnsTheCandidatesOfItsMembers)
{
    // The inner group is released to the outer one, which frees it together with its other
    // members.
    GL_Compound* inner = GroupOf({MakeLine(0, 0, 10, 0)}).release();
    GroupPtr outer = GroupOf({inner, MakeLine(0, 20, 10, 20)});
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = 4.0;
    engine.Snap(&event);
    // At (10, 0) the line's end point, a corner of the inner box and a corner of the outer box all
    // coincide. Distance cannot tell these candidates apart, so the test goes by their owner.
    event.x = 10.0;
    event.y = 0.0;
    outer->Catch(&event, &engine, nullptr);
    bool innerPoint = false;
    for (uint32_t i = 0; i < engine.GetCount(); ++i) {
        const SnapCandidate& cand = engine.GetCandidates()[i];
        if (cand.kind == SNAPKIND_POINT)
            innerPoint = innerPoint || cand.owner == inner;
        if (cand.kind == SNAPKIND_HANDLE) {
            EXPECT_EQ(cand.owner, outer.get()) << "the inner group's handles are dropped";
        }
    }
    EXPECT_TRUE(innerPoint);
}

namespace {

// Whether the pixel under (x, y) mm has the colour bytes R, G, B, give or
// take the rounding of the colour conversions.
void ExpectColorAt(RenderBuffer& rb, double x, double y, std::vector<int> rgb)
{
    // A pixel takes four bytes with the colour in bytes 1 to 3, hence the p[1 + i] below. (10, 5)
    // mm at 4 pixels per millimetre is column 40 of row 20. There is no range check, so the point
    // must lie inside the buffer; 200 by 100 pixels cover 50 by 25 mm.
    const uint8_t* p = rb.GetPixels() + rb.ToPixelY(y) * rb.GetStride() + rb.ToPixelX(x) * 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[1 + i], rgb[i], 2) << "channel " << i << " at " << x << ", " << y;
}

} // namespace

TEST(CompoundDrawing, CombinedGroupDrawsOneShapeWithItsOwnStyle)
{
    struct Case {
        const char* name;
        bool combined;
        std::vector<int> outline; // R, G, B on the members' outlines
    } cases[] = {
        {"plain group: members' own style", false, {255, 0, 0}},
        {"combined group: group's style", true, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = GroupOf({MakeCircle(10, 10, 5), MakeCircle(30, 10, 5)});
        LineStyle red = StyleOf(0xFFFF0000, 2.0);
        // The members turn red only after joining, because joining would overwrite the colour with
        // the group's. The later blue stays with the group, so the pixel shows whose style was
        // used.
        for (GL_Object* member : group->GetChildren())
            member->SetStyle(red);
        LineStyle blue = StyleOf(0xFF0000FF, 2.0);
        group->SetStyle(blue);
        group->SetCombined(c.combined ? 1 : 0);
        RenderBuffer rb(200, 100);
        group->Render(&rb);
        ExpectColorAt(rb, 10, 5, c.outline);
        ExpectColorAt(rb, 30, 15, c.outline);
        // A path left in the buffer would be drawn again as part of the next shape.
        EXPECT_EQ(rb.GetPath().total_vertices(), 0u) << "the path is used up";
    }
}

TEST(CompoundDrawing, CombinedGroupFillsTheCollectedOutlinesOnce)
{
    GroupPtr group = GroupOf({MakeCircle(10, 10, 5), MakeCircle(30, 10, 5)});
    group->SetCombined(1);
    // Only the group has a fill. Both circle centres must turn green, while (20, 10), in the gap
    // between x = 15 and x = 25, keeps the white background, so the collected outlines stay
    // separate figures.
    group->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
    RenderBuffer rb(200, 100);
    group->Render(&rb);
    ExpectColorAt(rb, 10, 10, {0, 255, 0});
    ExpectColorAt(rb, 30, 10, {0, 255, 0});
    ExpectColorAt(rb, 20, 10, {255, 255, 255});
}

TEST(CompoundMembers, AddingMarksTheDrawingModified)
{
    GL_Project project("test.svg", 210.0, 297.0);
    // The project links its layers without deleting them, so the default layer is held here and
    // freed by the test.
    std::unique_ptr<GL_Object> layer(project.GetActiveLayer());
    GL_Compound* group = new GL_Compound();
    project.Add(group);
    // Adding the group marks the project as well, so the flag is cleared to leave the member's Add
    // as the only possible cause.
    project.SetModified(0);
    group->Add(MakeLine(0, 0, 1, 1));
    EXPECT_EQ(project.IsModified(), 1);
    // The group is freed before the layer, so it is unlinked first; otherwise the layer would be
    // left pointing to a deleted object.
    project.GetActiveLayer()->Remove(group);
    GroupDeleter()(group);
}

TEST(CompoundSnapping, EmptyGroupOffersNothing)
{
    GL_Compound group;
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = 4.0;
    engine.Snap(&event);
    // The inside-out box of an empty group has corners too, but they must not be offered as
    // handles.
    group.Catch(&event, &engine, nullptr);
    EXPECT_EQ(engine.GetCount(), 0u);
}
