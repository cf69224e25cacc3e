/*
 * Checks the selection, a list that refers to objects owned by the tree. Adding or removing a
 * member leaves its parent and the project's modified field alone, and recomputes the selection's
 * box from the members that remain. The tests therefore compare the box after each change,
 * including the empty case.
 */
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "model/GL_SelList.h"

using namespace coretest;

namespace {
void ExpectBox(GL_Object& o, double x1, double y1, double x2, double y2)
{
    const BBox& b = o.GetBox();
    EXPECT_DOUBLE_EQ(b.x1, x1);
    EXPECT_DOUBLE_EQ(b.y1, y1);
    EXPECT_DOUBLE_EQ(b.x2, x2);
    EXPECT_DOUBLE_EQ(b.y2, y2);
}
// The empty box is inside out, its low corner far above its high corner, so the first member's
// corners replace both in a minimum and maximum search.
constexpr double kLow = 20000000.0;
constexpr double kHigh = -20000000.0;
} // namespace

TEST(SelectionList, IsASelectionListThatRefersToItsMembersOnly)
{
    FakeProject project;
    FakeLayer layer;
    project.Add(&layer);
    GL_Object a, b;
    a.SetP1(0, 0);
    a.SetP2(10, 10);
    b.SetP1(5, -5);
    b.SetP2(20, 3);
    LineStyle wide;
    wide.width = 4; // line widths do not widen the box
    b.SetStyle(wide);
    layer.Add(&a);
    layer.Add(&b);
    project.modified = 0;

    GL_SelList sel;
    EXPECT_EQ(sel.GetType(), OBJTYPE_SELECTION);
    EXPECT_EQ(sel.GetKind(), OBJKIND_LIST);
    sel.Add(&a);
    sel.Add(&b);
    ExpectBox(sel, 0, -5, 20, 10);
    EXPECT_EQ(a.GetParent(), &layer);
    EXPECT_EQ(b.GetParent(), &layer);
    EXPECT_EQ(sel.GetParent(), nullptr);
    EXPECT_EQ(project.modified, 0);

    sel.Remove(&a);
    ExpectBox(sel, 5, -5, 20, 3);
    EXPECT_EQ(a.GetParent(), &layer);
    EXPECT_EQ(project.modified, 0);
    EXPECT_EQ(layer.Count(), 2u);
}

TEST(SelectionList, EmptySelectionHasTheInvertedBox)
{
    GL_SelList sel;
    GL_Object a;
    a.SetP2(1, 1);
    sel.Add(&a);
    sel.Remove(&a);
    EXPECT_EQ(sel.IsEmpty(), 1);
    ExpectBox(sel, kLow, kLow, kHigh, kHigh);
    sel.Add(nullptr); // nothing added, box recomputed
    EXPECT_EQ(sel.IsEmpty(), 1);
    ExpectBox(sel, kLow, kLow, kHigh, kHigh);
}

// Two entries of a and one of b make three; removing a drops both of its entries at once.
TEST(SelectionList, DuplicatesAreAddedTwiceAndRemovedTogether)
{
    GL_SelList sel;
    GL_Object a, b;
    sel.Add(&a);
    sel.Add(&b);
    sel.Add(&a);
    EXPECT_EQ(sel.Count(), 3u);
    sel.Remove(&a);
    EXPECT_EQ(sel.Count(), 1u);
    EXPECT_EQ(sel.GetChild(0), &b);
    EXPECT_EQ(sel.Contains(&a, 0), 0);
}

TEST(SelectionList, RemoveAllKeepsTheLastBoxUntilTheNextChange)
{
    GL_SelList sel;
    GL_Object a, b;
    a.SetP1(1, 2);
    a.SetP2(3, 4);
    b.SetP1(-1, -1);
    b.SetP2(0, 0);
    sel.Add(&a);
    sel.RemoveAll();
    ExpectBox(sel, 1, 2, 3, 4);
    // The old box must not be widened: a recomputation gives -1 to 0, without the earlier 1 to 4.
    sel.Add(&b);
    ExpectBox(sel, -1, -1, 0, 0);
}
