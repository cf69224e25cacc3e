/*
 * Checks how a tool's result flags turn into a plan of work, using a table of flag combinations.
 * It also checks that one value field can carry either an object or a mask of kinds, with the
 * flags telling which.
 */
#include <gtest/gtest.h>

#include "tools/ToolResult.h"

namespace {

using Prepare = ToolResultPlan::Prepare;
using Take = ToolResultPlan::Take;

struct PlanCase {
    uint32_t flags;
    Prepare prepare;
    Take take;
    bool redraw;
    bool snapMask;
    bool discard;
};

// Created wins over Construction, and Construction over Changed; for prepare, Object wins over
// All. Redraw, snapMask and discard each follow their own flag, so CREATED with REDRAW gives both
// Take::Created and a redraw. The last row sets many bits at once and still gets one winner for
// prepare and one for take.
const PlanCase kPlans[] = {
    {0, Prepare::None, Take::None, false, false, false},
    {TOOLRES_CREATED, Prepare::None, Take::Created, false, false, false},
    {TOOLRES_CREATED | TOOLRES_CHANGED, Prepare::None, Take::Created, false, false, false},
    {TOOLRES_CREATED | TOOLRES_CONSTRUCTION, Prepare::None, Take::Created, false, false, false},
    {TOOLRES_CONSTRUCTION | TOOLRES_CHANGED, Prepare::None, Take::Construction, false, false, false},
    {TOOLRES_CHANGED, Prepare::None, Take::Changed, false, false, false},
    {TOOLRES_CREATED | TOOLRES_REDRAW, Prepare::None, Take::Created, true, false, false},
    {TOOLRES_REDRAW_OBJECT | TOOLRES_REDRAW_ALL, Prepare::Object, Take::None, false, false, false},
    {TOOLRES_REDRAW_ALL | TOOLRES_SNAPMASK, Prepare::All, Take::None, false, true, false},
    {TOOLRES_DISCARD | TOOLRES_REDRAW, Prepare::None, Take::None, true, false, true},
    {0xff, Prepare::Object, Take::Created, true, true, true},
};

TEST(ToolResultTest, FlagsResolveByPrecedence)
{
    for (const PlanCase& c : kPlans) {
        // Prints the flags of the failing row, since the rows have no names.
        SCOPED_TRACE(c.flags);
        ToolResultPlan plan = PlanOf(ToolResult{c.flags, 0});
        EXPECT_EQ(plan.prepare, c.prepare);
        EXPECT_EQ(plan.take, c.take);
        EXPECT_EQ(plan.redraw, c.redraw);
        EXPECT_EQ(plan.snapMask, c.snapMask);
        EXPECT_EQ(plan.discard, c.discard);
    }
}

TEST(ToolResultTest, OneValueCarriesTheObjectOrTheMask)
{
    // Only stored and compared, never dereferenced, so no real object is needed.
    auto* object = reinterpret_cast<GL_Object*>(0x1230);
    ToolResult created = ToolResult::With(TOOLRES_CREATED, object);
    EXPECT_EQ(created.object(), object);
    ToolResult mask = ToolResult::Mask(16);
    EXPECT_EQ(mask.flags, uint32_t(TOOLRES_SNAPMASK));
    EXPECT_EQ(mask.kindMask(), 16u);
    EXPECT_TRUE(ToolResult{}.IsEmpty());
}

} // namespace
