// The memo of where objects may paint, over a list big enough for its grid:
// what Near gives for an area holds every entry that may reach it, in the
// list's order, through objects leaving, arriving and changing; and region
// paints through the memo keep giving the bytes of a full paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/GL_Line.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ReachMemo.h"
#include "model/RegionRenderer.h"
#include "render/RenderBuffer.h"
#include "SeededRandom.h"

namespace {

// The full paints and the region paints must be given the same two colours, or the byte comparison
// would fail even where every object is painted right.
constexpr uint32_t kBackground = 0xFF008080;
constexpr uint32_t kPage = 0xFFFFFFFF;

using Random = SeededRandom;

// The position may lie a few mm off the 210 x 297 page, so objects cut by its edges or wholly
// outside occur too. The caller gets a new object and has to put it somewhere.
GL_Object* SmallObject(Random& rnd)
{
    const double x = rnd.Uniform(-5, 215), y = rnd.Uniform(-5, 302), size = rnd.Uniform(1, 12);
    LineStyle style;
    style.width = rnd.Uniform(0.1, 1.0);
    style.color = 0xFF000000u | uint32_t(rnd.Below(1 << 24));
    GL_Object* object;
    if (rnd.Below(2)) {
        auto* line = new GL_Line;
        line->SetStart(x, y);
        line->SetEnd(x + rnd.Uniform(-size, size), y + rnd.Uniform(-size, size));
        object = line;
    } else {
        auto* rectangle = new GL_Rectangle;
        rectangle->SetCorner1(x, y);
        rectangle->SetCorner2(x + size, y + size * 0.6);
        object = rectangle;
    }
    object->SetStyle(style);
    return object;
}

// Above the size at which the memo keeps a grid for a list.
constexpr int kObjects = int(ReachMemo::kGridChildren) + 900;

// A removed object stays in objects and is not deleted, so its pointer can still be used after it
// has left the layer. AnyIn therefore picks from the layer's children, not from objects.
struct Drawing {
    GL_Project project{"Unnamed.svg", 210.0, 297.0};
    GL_List* layer = nullptr;
    std::vector<GL_Object*> objects;

    explicit Drawing(Random& rnd)
    {
        project.AddNewLayer();
        layer = dynamic_cast<GL_List*>(project.GetActiveLayer());
        for (int i = 0; i < kObjects; ++i)
            Add(SmallObject(rnd));
    }
    void Add(GL_Object* object)
    {
        project.Add(object);
        objects.push_back(object);
    }
    GL_Object* AnyIn(Random& rnd)
    {
        // The children are copied into a vector to be picked by index. The layer must not be
        // empty.
        const std::vector<GL_Object*> in(layer->GetChildren().begin(), layer->GetChildren().end());
        return in[size_t(rnd.Below(int(in.size())))];
    }
};

// The area is at least one pixel wide and high, and may stick out of the 420 x 600 view or miss
// it: x runs from -30 to 429.
DirtyRect AnyArea(Random& rnd)
{
    const int32_t x = rnd.Below(460) - 30, y = rnd.Below(620) - 30;
    return DirtyRect{x, y, x + 1 + rnd.Below(120), y + 1 + rnd.Below(120)};
}

// The right and bottom edges are exclusive: spans 0 to 10 and 10 to 20 touch but do not overlap.
bool Overlaps(const DirtyRect& a, const DirtyRect& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// What a plan does with the Unknown entries it is given: works out a bound.
void WorkOut(const std::vector<ReachMemo::Child*>& near, double scale)
{
    // Writes through the pointers into the memo's own entries, so later steps meet them as Bound.
    // A box from 10 to 20 mm at scale 2 becomes 12 to 48 pixels; the 8 spare pixels cover the
    // rounding and half the line width.
    for (ReachMemo::Child* child : near) {
        if (child->state != ReachMemo::Child::State::Unknown)
            continue;
        const BBox& box = child->object->GetBox();
        child->bound =
            DirtyRect{int32_t(std::min(box.x1, box.x2) * scale) - 8, int32_t(std::min(box.y1, box.y2) * scale) - 8,
                      int32_t(std::max(box.x1, box.x2) * scale) + 8, int32_t(std::max(box.y1, box.y2) * scale) + 8};
        child->state = ReachMemo::Child::State::Bound;
    }
}

// Near against the memo's own entries walked one by one.
void ExpectNearIsComplete(ReachMemo& memo, GL_List& layer, const DirtyRect& area, const GL_Object* stop,
                          const GL_Object* start, int step)
{
    // These pointers are compared below with addresses inside all, so both calls have to speak of
    // the same entries.
    std::vector<ReachMemo::Child*> near = memo.Near(layer, area, stop, start);
    std::vector<ReachMemo::Child>& all = memo.ChildrenOf(layer);
    std::vector<GL_Object*> live;
    for (const ReachMemo::Child& child : all) {
        if (child.state != ReachMemo::Child::State::Gone)
            live.push_back(child.object);
    }
    // Entries of removed objects remain in the memo as Gone; without them it must match the
    // layer's children one for one and in order.
    ASSERT_EQ(live, std::vector<GL_Object*>(layer.GetChildren().begin(), layer.GetChildren().end())) << step;
    // Both ends are exclusive. Of A B C D, start B leaves C and D, and stop C leaves A and B.
    bool started = start == nullptr;
    std::vector<ReachMemo::Child*> expected;
    for (ReachMemo::Child& child : all) {
        if (child.state == ReachMemo::Child::State::Gone)
            continue;
        if (!started) {
            started = child.object == start;
            continue;
        }
        if (child.object == stop)
            break;
        // An Unknown entry has no bound to test, and the bound of the object being changed may be
        // out of date, so both are expected whatever the area.
        if (child.state == ReachMemo::Child::State::Unknown || child.object == memo.Changing() ||
            Overlaps(child.bound, area))
            expected.push_back(&child);
    }
    // Near may give more (entries of the squares the area spans), never fewer.
    std::vector<ReachMemo::Child*> missing;
    // The entries lie in one vector, so address order is list order. That gives set_difference its
    // sorted ranges and lets is_sorted check the order of near.
    std::set_difference(expected.begin(), expected.end(), near.begin(), near.end(), std::back_inserter(missing));
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end())) << "step " << step;
    EXPECT_TRUE(missing.empty()) << "step " << step << ": " << missing.size() << " of " << expected.size()
                                 << " missing";
    for (ReachMemo::Child* child : near)
        EXPECT_NE(child->state, ReachMemo::Child::State::Gone) << "step " << step;
    // Uses the scale of the test's view. Once bounded, these entries are expected in later steps
    // only where they overlap the area.
    WorkOut(near, 2.0);
}

} // namespace

TEST(ReachMemoGrid, NearGivesEveryEntryThatMayReachAnAreaThroughLeavingArrivingAndChanging)
{
    Random rnd(11);
    Drawing drawing(rnd);
    RenderBuffer view(420, 600);
    view.SetView(0.0, 0.0, 2.0);
    ReachMemo memo;
    memo.Reset(nullptr);
    RegionRenderer::KeepBounds(drawing.project, view, memo);
    // Even 400 removals from kGridChildren + 900 objects would leave the list above the grid's
    // size to the last step.
    for (int step = 0; step < 400; ++step) {
        switch (rnd.Below(4)) {
        case 0: {
            GL_Object* gone = drawing.AnyIn(rnd);
            drawing.layer->Remove(gone);
            // The layer does not tell the memo here. Without this call the entry would stay live
            // and the comparison with the children would fail.
            memo.Left(gone);
            break;
        }
        case 1: {
            GL_Object* added = SmallObject(rnd);
            drawing.Add(added);
            memo.Arrived(added);
            break;
        }
        case 2: {
            // The object being changed moves; the one before is asked anew.
            GL_Object* moved = drawing.AnyIn(rnd);
            memo.Change(moved);
            moved->MoveCentreTo(rnd.Uniform(0, 210), rnd.Uniform(0, 297));
            break;
        }
        // Nothing changes in this case, so the memo is asked again as the step before left it.
        default: break;
        }
        const DirtyRect area = AnyArea(rnd);
        ExpectNearIsComplete(memo, *drawing.layer, area, nullptr, nullptr, step);
        // Below and above a child, as a drag's buffers are painted.
        GL_Object* middle = drawing.AnyIn(rnd);
        // One child serves as stop and then as start, so the two calls cover the list on either
        // side of it and leave it out of both.
        ExpectNearIsComplete(memo, *drawing.layer, area, middle, nullptr, step);
        ExpectNearIsComplete(memo, *drawing.layer, area, nullptr, middle, step);
        // An ASSERT in the helper returns only from the helper, so the loop has to stop itself
        // here.
        if (HasFailure())
            return;
    }
}

TEST(ReachMemoGrid, RegionPaintsThroughTheMemoOfABigListGiveTheFullPaint)
{
    Random rnd(5);
    Drawing drawing(rnd);
    RenderBuffer shown(420, 600), expected(420, 600), scratch(420, 600);
    for (RenderBuffer* rb : {&shown, &expected, &scratch})
        rb->SetView(0.0, 0.0, 2.0);
    // Reads the drawing by reference, so each call paints the objects it holds at that moment.
    const auto paintWhole = [&](RenderBuffer& rb) {
        rb.Clear(kBackground);
        rb.FillRect(kPage, 0.0, 0.0, drawing.project.GetPageWidth(), drawing.project.GetPageHeight());
        drawing.project.DrawContent(&rb);
    };
    paintWhole(shown);
    ReachMemo memo;
    memo.Reset(nullptr);
    RegionRenderer::KeepBounds(drawing.project, shown, memo);
    for (int step = 0; step < 24; ++step) {
        // Steps 2, 5, 8 and so on add an object and the rest remove one: 8 arrivals against 16
        // removals, which keeps the list above the grid's size.
        if (step % 3 == 2) {
            GL_Object* added = SmallObject(rnd);
            drawing.Add(added);
            memo.Arrived(added);
            RegionRenderer::PaintArea(drawing.project, shown, scratch, RegionRenderer::Reach(*added, shown),
                                      kBackground, kPage, &memo);
        } else {
            GL_Object* gone = drawing.AnyIn(rnd);
            // The place is measured before the removal. The object itself is needed again below,
            // to tell which parts of that place it touched.
            const DirtyRect place = RegionRenderer::Reach(*gone, shown);
            drawing.layer->Remove(gone);
            // The memo has to hear of the removal before the paint that goes through it.
            memo.Left(gone);
            RegionRenderer::PaintWhereShown(drawing.project, *gone, shown, scratch, place, kBackground, kPage, &memo);
        }
        // Only expected is painted whole again; shown just gets patches on top of earlier ones, so
        // an error at any step stays visible to the comparison.
        paintWhole(expected);
        ASSERT_EQ(std::memcmp(shown.GetPixels(), expected.GetPixels(), size_t(shown.GetStride()) * 600), 0)
            << "step " << step;
    }
}
