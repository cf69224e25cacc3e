/*
 * Exercises construction lines, slicers and fences by probing them for snap candidates, walking
 * their rays, rendering them into a small buffer and saving them. The helpers in the unnamed
 * namespace reduce those outcomes to angles, pointers and a painted-or-not flag for the tests to
 * compare. Snapping and painting are checked apart, because a hidden object stops painting yet
 * goes on offering snaps. Candidates and the recording saver refer to objects on the test's stack,
 * so identity is compared by address.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/BaseSaver.h"
#include "model/GL_HFence.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "render/RenderBuffer.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

constexpr double kPi = 3.141592654;

// Scale 5 pixels per millimetre gives the engine a 1 mm snap radius.
std::vector<SnapCandidate> CatchWithin1mm(GL_Object& object, double x, double y)
{
    return CatchAt(object, x, y, nullptr, 5.0);
}

// The ray angles a slicer offers, found by probing each expected ray 50 mm
// out from the centre and collecting what comes back.
std::vector<double> CaughtAngles(GL_HSlicer& slicer, const std::vector<double>& probes)
{
    std::vector<double> out;
    const Point c = slicer.GetPoint();
    for (double a : probes) {
        // A probe adds one angle for each candidate it meets, so the result matches the probes in
        // size if each meets one ray. At 50 mm out, a ray pi/6 away lies 50 * sin(pi/6) = 25 mm
        // off, well beyond the snap radius.
        for (const SnapCandidate& cand : CatchWithin1mm(slicer, c.x + 50 * std::cos(a), c.y + 50 * std::sin(a)))
            out.push_back(cand.angle);
    }
    return out;
}

std::vector<double> RayAngles(const GL_HSlicer& slicer)
{
    std::vector<double> out;
    slicer.ForEachRay([&](double a) { out.push_back(a); });
    return out;
}

// The centre (100, 100) is repeated as a literal in the tests that probe around it, so they must
// change together. The count passes through SetCount and may be stored bounded.
GL_HSlicer MakeSlicer(uint32_t mode, int32_t count, int32_t direction, double a1, double a2)
{
    GL_HSlicer s;
    s.SetPoint(100, 100);
    s.SetMode(mode);
    s.SetCount(count);
    s.SetDirection(direction);
    s.SetAngle(a1);
    s.SetAngle2(a2);
    return s;
}

// Reads the dirty rectangle instead of pixels. This relies on Clear leaving that rectangle empty;
// otherwise hidden objects would count as painted.
bool Marked(GL_Object& object)
{
    RenderBuffer rb(200, 200);
    rb.Clear(0xffffffffu);
    object.Render(&rb);
    return !rb.GetDirtyRect().IsEmpty();
}

// Records which save operation an object chose. The pointers are not owned, so saved objects must
// outlive any use of the lists.
class ConstructionSaver : public BaseSaver {
public:
    int32_t SaveHLine(GL_HLine* l) override
    {
        lines.push_back(l);
        return 1;
    }
    int32_t SaveHSlicer(GL_HSlicer* s) override
    {
        slicers.push_back(s);
        return 1;
    }
    std::vector<GL_HLine*> lines;
    std::vector<GL_HSlicer*> slicers;
};

} // namespace

TEST(ConstructionLine, OffersTheFootOnTheLineAndNoHandles)
{
    struct Case {
        const char* name;
        Point through;
        double angle;
        Point pointer;
        bool hit;
        Point foot;
    };
    // For the slanted case, moving the pointer by (0.5 * d, -0.5 * d), about (0.354, -0.354),
    // shifts it 0.5 mm square to the 45 degree line, so the foot stays at (30, 30).
    const double d = std::sqrt(0.5);
    // The reach along the line is finite: a pointer 910 mm behind the through point is caught,
    // while one 1490 mm ahead is missed although it lies exactly on the line.
    const Case cases[] = {
        {"horizontal, near", {10, 10}, 0.0, {500, 10.5}, true, {500, 10}},
        {"horizontal, behind the point", {10, 10}, 0.0, {-900, 9.6}, true, {-900, 10}},
        {"horizontal, past its reach", {10, 10}, 0.0, {1500, 10}, false, {}},
        {"horizontal, too far off", {10, 10}, 0.0, {40, 12}, false, {}},
        {"vertical", {20, 0}, kPi / 2, {20.4, 300}, true, {20, 300}},
        {"slanted", {0, 0}, kPi / 4, {30 + 0.5 * d, 30 - 0.5 * d}, true, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GL_HLine line;
        line.SetPoint(c.through.x, c.through.y);
        line.SetAngle(c.angle);
        auto found = CatchWithin1mm(line, c.pointer.x, c.pointer.y);
        ASSERT_EQ(found.size(), c.hit ? 1u : 0u);
        if (!c.hit)
            continue;
        EXPECT_EQ(found[0].owner, &line);
        EXPECT_EQ(found[0].kind, SNAPKIND_LINE);
        EXPECT_EQ(found[0].id, 0);
        EXPECT_EQ(found[0].flags, 0u);
        // The candidate carries the line's own angle, not the direction to the pointer: behind the
        // through point it is still 0.
        EXPECT_DOUBLE_EQ(found[0].angle, c.angle);
        EXPECT_NEAR(found[0].x, c.foot.x, 1e-6);
        EXPECT_NEAR(found[0].y, c.foot.y, 1e-6);
        EXPECT_NEAR(found[0].distance, std::hypot(c.pointer.x - c.foot.x, c.pointer.y - c.foot.y), 1e-6);
    }
}

TEST(ConstructionLine, HiddenLineIsNotDrawnButStillCaught)
{
    GL_HLine line;
    line.SetPoint(10, 10);
    line.SetAngle(0.3);
    EXPECT_EQ(line.GetType(), OBJTYPE_CONSTRUCTION);
    EXPECT_TRUE(Marked(line));
    line.SetVisible(0);
    EXPECT_FALSE(Marked(line));
    auto found = CatchWithin1mm(line, 10 + 20 * std::cos(0.3), 10 + 20 * std::sin(0.3));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].angle, 0.3);
}

TEST(ConstructionLine, PaintsAGuideOnlyWhereGuidesAreShown)
{
    GL_HLine line;
    line.SetPoint(10, 10);
    RenderBuffer rb(200, 200);
    rb.Clear(0xffffffffu);
    line.Render(&rb);
    // No angle was set, so the default must be horizontal for the guide to cross the whole of row
    // 40.
    for (int32_t x = 0; x < 200; x += 7)
        EXPECT_EQ(PixelAt(rb, x, 40), RenderBuffer::GUIDE_COLOUR);
    line.SetVisible(0);
    rb.Clear(0xffffffffu);
    line.Render(&rb);
    EXPECT_EQ(PixelAt(rb, 100, 40), 0xffffffffu) << "a hidden preview paints nothing";
    // Visible again, so the empty result below can come only from the buffer's own switch.
    line.SetVisible(1);
    rb.Clear(0xffffffffu);
    rb.SetShowConstruction(0);
    line.Render(&rb);
    EXPECT_TRUE(rb.GetDirtyRect().IsEmpty());
}

TEST(Slicer, RaysFollowModeDirectionAndCount)
{
    struct Case {
        const char* name;
        uint32_t mode;
        int32_t count;
        int32_t direction;
        double a1, a2;
        std::vector<double> rays;
    };
    // A range of 3 steps gives 4 rays, here pi/6 apart. Decreasing runs from the second angle on
    // to the first, pi/2 up to 2 pi in steps of pi/2, with the last ray wrapped to 0. A full
    // circle of 6 has 6 rays, ignores the second angle and does not repeat the first ray.
    const Case cases[] = {
        {"range", HSLICER_MODE_RANGE, 3, SLICERDIR_INCREASING, 0, kPi / 2, {0, kPi / 6, kPi / 3, kPi / 2}},
        {"range, decreasing", HSLICER_MODE_RANGE, 3, SLICERDIR_DECREASING, 0, kPi / 2,
         {kPi / 2, kPi, 3 * kPi / 2, 0}},
        {"range, equal ends", HSLICER_MODE_RANGE, 4, SLICERDIR_INCREASING, 1, 1, {1}},
        {"full circle", HSLICER_MODE_FULLCIRCLE, 6, SLICERDIR_INCREASING, 0, 2.5,
         {0, kPi / 3, 2 * kPi / 3, kPi, 4 * kPi / 3, 5 * kPi / 3}},
        {"no mode bit", 0, 5, SLICERDIR_INCREASING, 0.5, 2, {0.5}},
        {"no steps", HSLICER_MODE_RANGE, 0, SLICERDIR_INCREASING, 0, kPi / 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GL_HSlicer slicer = MakeSlicer(c.mode, c.count, c.direction, c.a1, c.a2);
        auto rays = RayAngles(slicer);
        ASSERT_EQ(rays.size(), c.rays.size());
        for (size_t i = 0; i < rays.size(); ++i)
            EXPECT_NEAR(rays[i], c.rays[i], 1e-8);
        EXPECT_EQ(Marked(slicer), !c.rays.empty());
    }
}

TEST(Slicer, CatchesEveryRayAlongTheWholeLineThroughTheCentre)
{
    GL_HSlicer slicer = MakeSlicer(HSLICER_MODE_RANGE, 3, SLICERDIR_INCREASING, 0, kPi / 2);
    auto caught = CaughtAngles(slicer, {0, kPi / 6, kPi / 3, kPi / 2});
    ASSERT_EQ(caught.size(), 4u);
    EXPECT_NEAR(caught[1], kPi / 6, 1e-9);
    // Behind the centre, on the far side of the pi/3 ray.
    auto behind = CatchWithin1mm(slicer, 100 - 50 * std::cos(kPi / 3), 100 - 50 * std::sin(kPi / 3));
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_EQ(behind[0].owner, &slicer);
    EXPECT_EQ(behind[0].kind, SNAPKIND_LINE);
    EXPECT_EQ(behind[0].id, 0);
    // Probed at 4 pi/3, yet the ray's own angle pi/3 comes back.
    EXPECT_NEAR(behind[0].angle, kPi / 3, 1e-9);
    // Between the rays nothing is offered, and hiding changes nothing.
    slicer.SetVisible(0);
    EXPECT_TRUE(CatchWithin1mm(slicer, 100 + 50 * std::cos(kPi / 12), 100 + 50 * std::sin(kPi / 12)).empty());
    EXPECT_EQ(CaughtAngles(slicer, {kPi / 2}).size(), 1u);
    EXPECT_FALSE(Marked(slicer));
}

TEST(Slicer, CountIsBounded)
{
    GL_HSlicer slicer = MakeSlicer(HSLICER_MODE_FULLCIRCLE, 2000000000, SLICERDIR_INCREASING, 0, 0);
    EXPECT_EQ(slicer.GetCount(), GL_HSlicer::kMaxCount);
    // A full circle gives one ray per count; a range would give one more.
    EXPECT_EQ(RayAngles(slicer).size(), size_t(GL_HSlicer::kMaxCount));
    slicer.SetCount(-5);
    EXPECT_EQ(slicer.GetCount(), 0);
    EXPECT_TRUE(RayAngles(slicer).empty());
}

TEST(ConstructionLine, EachClassSavesThroughItsOwnOperation)
{
    GL_HLine line;
    GL_HSlicer slicer;
    GL_HFence fence;
    ConstructionSaver saver;
    line.Save(&saver);
    slicer.Save(&saver);
    // Recorded in neither list, so the sizes of 1 below show that a fence does not pass as a line
    // or slicer.
    fence.Save(&saver);
    ASSERT_EQ(saver.lines.size(), 1u);
    EXPECT_EQ(saver.lines[0], &line);
    ASSERT_EQ(saver.slicers.size(), 1u);
    EXPECT_EQ(saver.slicers[0], &slicer);
}

TEST(ConstructionLine, FenceIsNeverDrawnOrCaught)
{
    GL_HFence fence;
    fence.SetPoint(10, 10);
    EXPECT_FALSE(Marked(fence));
    EXPECT_TRUE(CatchWithin1mm(fence, 50, 10).empty());
}

TEST(ConstructionLine, CloneKeepsClassAndGeometry)
{
    GL_HSlicer slicer = MakeSlicer(HSLICER_MODE_FULLCIRCLE, 6, SLICERDIR_DECREASING, 0.25, 1.5);
    slicer.SetVisible(0);
    GL_Object* copy = slicer.Clone();
    auto* cloned = dynamic_cast<GL_HSlicer*>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetCount(), 6);
    EXPECT_EQ(cloned->GetDirection(), SLICERDIR_DECREASING);
    EXPECT_EQ(cloned->GetMode(), uint32_t(HSLICER_MODE_FULLCIRCLE));
    EXPECT_DOUBLE_EQ(cloned->GetAngle2(), 1.5);
    EXPECT_EQ(cloned->GetVisible(), 0);
    EXPECT_EQ(RayAngles(*cloned), RayAngles(slicer));
    // The caller owns the clone; deleting it through the base pointer needs a virtual destructor.
    delete copy;
}
