#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

using Log = std::vector<std::string>;

// Three layers: L1 holds a and b; L2 holds c, a group g with d inside, e and
// the construction line k2; L3 holds f.
class ThreeLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        l1 = static_cast<GL_Layer*>(project.GetChild(0));
        project.Add(&l2);
        project.Add(&l3);
        l1->Add(&a);
        l1->Add(&b);
        l2.Add(&c);
        l2.Add(&g);
        g.Add(&d);
        l2.Add(&e);
        l2.AddConstructionLine(&k2);
        l3.Add(&f);
    }

    Log log;
    GL_Project project{"p", 210, 297};
    GL_Layer* l1 = nullptr;
    GL_Layer l2, l3;
    LoggingObject a{log, "a"}, b{log, "b"}, c{log, "c"}, d{log, "d"}, e{log, "e"}, f{log, "f"};
    TestGroup g;
    LoggingConstruction k2{log, "k2"};
    RenderBuffer below{200, 200};
    RenderBuffer above{200, 200};
};

} // namespace

TEST_F(ThreeLayers, BelowAndAboveATopLevelObjectSplitTheDrawing)
{
    project.RenderBelow(&below, &c);
    EXPECT_EQ(log, (Log{"a", "b", "k2"}));
    EXPECT_GT(CountBlackPixels(below), 0); // the grid is drawn below
    log.clear();
    project.RenderAbove(&above, &c);
    EXPECT_EQ(log, (Log{"d", "e", "k2", "f"}));
    EXPECT_EQ(CountBlackPixels(above), 0); // and not above
}

// Only direct children of the layer are compared with the object, so the
// group that holds it is drawn whole below and the walk above starts after it.
TEST_F(ThreeLayers, NestedObjectSplitsAtItsTopLevelHolder)
{
    project.RenderBelow(&below, &d);
    EXPECT_EQ(log, (Log{"a", "b", "c", "d", "e", "k2"}));
    log.clear();
    project.RenderAbove(&above, &d);
    EXPECT_EQ(log, (Log{"e", "k2", "f"}));
}

TEST_F(ThreeLayers, ObjectInNoLayerGetsEverythingBelowAndNothingAbove)
{
    LoggingObject loose(log, "loose");
    project.RenderBelow(&below, &loose);
    EXPECT_EQ(log, (Log{"a", "b", "c", "d", "e", "k2", "f"}));
    log.clear();
    project.RenderAbove(&above, &loose);
    EXPECT_TRUE(log.empty());
}

TEST_F(ThreeLayers, WholeDrawingShowsGridAndConstructionLines)
{
    project.DrawContent(&below);
    EXPECT_EQ(log, (Log{"a", "b", "c", "d", "e", "k2", "f"}));
    EXPECT_GT(CountBlackPixels(below), 0);
}

TEST_F(ThreeLayers, ExportLeavesOutGridAndConstructionLines)
{
    below.Clear(0xffffffff);
    project.RenderForExport(&below);
    EXPECT_EQ(log, (Log{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(CountBlackPixels(below), 0);

    // The construction marks are on again afterwards: a mark grows the
    // dirty rectangle.
    below.Clear(0xffffffff);
    Point p{10, 10};
    below.MarkConstructionLine(&p, 0.0);
    EXPECT_LT(below.GetDirtyRect().x1, below.GetDirtyRect().x2);
}
