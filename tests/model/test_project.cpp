/*
 * Checks how a project keeps its layers, active list and page size consistent, and how a layer
 * treats construction lines apart from its ordinary objects. Most tests start from a new project,
 * which already has one layer, then add or remove items and look at child order, parents, the
 * active list and the modified state. Several begin with RemoveAll, because the flagged default
 * layer it leaves behind gives way to the next layer added if it is still empty. The layer tests
 * at the end work without a project and follow call order through logs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/GL_ConstructionLineList.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_Net.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_SelList.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

// The rectangle is allocated with new and belongs to the caller; the test that uses it deletes it
// itself.
GL_Rectangle* NewRectangle(double x1, double y1, double x2, double y2)
{
    auto* r = new GL_Rectangle();
    r->SetCorner1(x1, y1);
    r->SetCorner2(x2, y2);
    return r;
}

// Records the writer calls a layer makes.
class LayerSaver : public BaseSaver {
public:
    int32_t BeginLayer(GL_Layer*) override { return Log("begin layer"); }
    int32_t EndLayer(GL_Layer*) override { return Log("end layer"); }
    int32_t BeginConstruction() override { return Log("begin construction"); }
    int32_t EndConstruction() override { return Log("end construction"); }
    int32_t SaveRectangle(GL_Rectangle*) override { return Log("rectangle"); }
    int32_t SaveHLine(GL_HLine*) override { return Log("construction line"); }
    // Every override passes through here, so the log holds the calls in the order they arrived,
    // and each of them answers 1.
    int32_t Log(const char* what)
    {
        log.push_back(what);
        return 1;
    }
    std::vector<std::string> log;
};

} // namespace

TEST(Project, NewProjectHasOneEmptyActiveLayerAndAnA4Page)
{
    GL_Project project("Unnamed.svg", 210, 297);
    EXPECT_EQ(project.GetType(), OBJTYPE_PROJECT);
    EXPECT_STREQ(project.GetName(), "Unnamed.svg");
    ASSERT_EQ(project.Count(), 1u);
    GL_Object* layer = project.GetChild(0);
    EXPECT_EQ(layer->GetType(), OBJTYPE_LAYER);
    EXPECT_EQ(project.GetActiveLayer(), layer);
    EXPECT_EQ(project.IsActiveLayer(layer), 1);
    EXPECT_EQ(static_cast<GL_List*>(layer)->IsEmpty(), 1);
    // Creating the first layer is part of construction and must not count as a change by the user.
    EXPECT_EQ(project.IsModified(), 0);
    EXPECT_EQ(project.GetGrid()->GetSpacing(), 10.0);
    EXPECT_EQ(project.GetGrid()->GetParent(), &project);
    // The grid names the project as its parent but is not found among its contents, even though
    // the layer is. Code that walks the children therefore doesn't meet it.
    EXPECT_EQ(project.Contains(project.GetGrid(), 1), 0);
    EXPECT_EQ(project.GetPageFormat().GetFormat(), PAGESIZE_A4);
    EXPECT_EQ(project.GetPageFormat().GetLandscape(), 0);
    const BBox& b = project.GetBox();
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y1, 0);
    EXPECT_EQ(b.x2, 210);
    EXPECT_EQ(b.y2, 297);
    EXPECT_EQ(project.GetProject(), &project);
    EXPECT_EQ(project.IsNotRoot(), 0);
}

TEST(Project, PageSizeSettersDeriveTheFormat)
{
    GL_Project project("p", 210, 297);
    // The sides are set one at a time, so the page passes through 297 x 297 on the way. The format
    // has to be derived again after each call, and only the second one arrives at landscape A4.
    project.SetX2(297);
    project.SetY2(210);
    EXPECT_EQ(project.GetPageFormat().GetFormat(), PAGESIZE_A4);
    EXPECT_EQ(project.GetPageFormat().GetLandscape(), 1);
    EXPECT_EQ(project.GetPageWidth(), 297);
    EXPECT_EQ(project.GetPageHeight(), 210);
    project.SetX2(300);
    project.SetY2(300);
    EXPECT_EQ(project.GetPageFormat().GetFormat(), PAGESIZE_CUSTOM);
    EXPECT_EQ(project.GetPageWidth(), 300);
    EXPECT_EQ(project.GetPageHeight(), 300);
    // The page always starts at the origin: setting the left or top side has no effect.
    project.SetX1(5);
    project.SetY1(5);
    EXPECT_EQ(project.GetBox().x1, 0);
    EXPECT_EQ(project.GetBox().y1, 0);
}

// Not-a-number, infinities, zero, negative values and a finite but huge side are all turned down.
// The setters then keep the previous size, in the box as well as in the page format.
TEST(Project, UnsoundPageSidesAreRefused)
{
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 0.0, -210.0, 1e12};
    for (double bad : cases) {
        SCOPED_TRACE(bad);
        GL_Project project("p", 300, 200);
        project.SetX2(bad);
        project.SetY2(bad);
        EXPECT_EQ(project.GetBox().x2, 300);
        EXPECT_EQ(project.GetBox().y2, 200);
        EXPECT_EQ(project.GetPageWidth(), 300);
        EXPECT_EQ(project.GetPageHeight(), 200);
    }
    // A constructor has no previous size to keep, so unsound sides fall back to 210 x 297.
    GL_Project made("p", std::numeric_limits<double>::quiet_NaN(), -1);
    EXPECT_EQ(made.GetPageWidth(), 210);
    EXPECT_EQ(made.GetPageHeight(), 297);
}

// The link runs one way only. Setting a side updates the format, but setting the format, here A3
// landscape with 420 x 297, leaves the box at its old width of 210.
TEST(Project, SetPageFormatLeavesTheBox)
{
    GL_Project project("p", 210, 297);
    PageFormat f;
    f.SetFormat(PAGESIZE_A3);
    f.SetLandscape(1);
    project.SetPageFormat(f);
    EXPECT_EQ(project.GetPageWidth(), 420);
    EXPECT_EQ(project.GetPageHeight(), 297);
    EXPECT_EQ(project.GetBox().x2, 210);
}

TEST(Project, RemoveAllLeavesOneFreshDefaultLayer)
{
    GL_Project project("p", 210, 297);
    auto* r = NewRectangle(0, 0, 10, 10);
    r->SetFiller((new GL_Filler())->SetColor(0xff00ff00));
    project.Add(r);
    GL_Object* oldLayer = project.GetChild(0);
    // Cleared so that the modified state checked below can only come from RemoveAll.
    project.SetModified(0);

    project.RemoveAll();
    EXPECT_EQ(r->GetFiller(0), nullptr); // the filler walk ran
    ASSERT_EQ(project.Count(), 1u);
    // The old layer is not emptied and reused; a new one takes its place. The old pointer serves
    // only for this comparison.
    EXPECT_NE(project.GetChild(0), oldLayer);
    EXPECT_EQ(project.GetActiveLayer(), project.GetChild(0));
    EXPECT_EQ(project.TestFlags(OBJFLAG_DEFAULTLAYER), 1);
    EXPECT_EQ(project.IsModified(), 1);
    // Page size and name belong to the project, not to its contents, and survive.
    EXPECT_EQ(project.GetPageWidth(), 210);
    EXPECT_STREQ(project.GetName(), "p");
    // RemoveAll detached the rectangle without freeing it.
    delete r;
}

// The empty default layer is only a placeholder, so the first layer added takes its slot and
// clears the flag. With the flag gone, the second layer is appended as usual. Each added layer
// becomes the active one.
TEST(Project, FirstLayerAfterRemoveAllReplacesTheBareDefaultLayer)
{
    GL_Project project("p", 210, 297);
    project.RemoveAll();
    GL_Layer first, second;
    project.Add(&first);
    ASSERT_EQ(project.Count(), 1u);
    EXPECT_EQ(project.GetChild(0), &first);
    EXPECT_EQ(project.GetActiveLayer(), &first);
    EXPECT_EQ(project.TestFlags(OBJFLAG_DEFAULTLAYER), 0);

    project.Add(&second);
    ASSERT_EQ(project.Count(), 2u);
    EXPECT_EQ(project.GetChild(0), &first);
    EXPECT_EQ(project.GetChild(1), &second);
    EXPECT_EQ(project.GetActiveLayer(), &second);
}

// Only an arriving layer can replace the placeholder. A shape is passed on to the active layer, so
// the project still has a single child.
TEST(Project, ShapeAfterRemoveAllGoesIntoTheDefaultLayerWhichStays)
{
    GL_Project project("p", 210, 297);
    project.RemoveAll();
    GL_Rectangle r;
    project.Add(&r);
    GL_Object* layer = project.GetChild(0);
    EXPECT_EQ(r.GetParent(), layer);
    EXPECT_EQ(r.GetLayer(), layer);
    EXPECT_EQ(project.Count(), 1u);
}

// A foreign file may put objects before its first layer: they stay.
TEST(Project, DefaultLayerWithObjectsIsKeptWhenALayerArrives)
{
    // Runs once with an ordinary object and once with a construction line, because a layer that
    // holds nothing but a construction line must also be kept.
    for (bool construction : {false, true}) {
        SCOPED_TRACE(construction ? "construction line" : "object");
        GL_Project project("p", 210, 297);
        project.RemoveAll();
        GL_Object* defaultLayer = project.GetChild(0);
        // A plain rectangle serves for both rounds; what makes it a construction line is the list
        // it is put into.
        GL_Rectangle r;
        if (construction)
            project.AddConstructionLine(&r);
        else
            project.Add(&r);
        GL_Layer layer;
        project.Add(&layer);
        ASSERT_EQ(project.Count(), 2u);
        EXPECT_EQ(project.GetChild(0), defaultLayer);
        EXPECT_EQ(project.GetChild(1), &layer);
        EXPECT_EQ(project.GetActiveLayer(), &layer);
        // The flag goes even though the layer stays, so a later layer won't try to replace it.
        EXPECT_EQ(project.TestFlags(OBJFLAG_DEFAULTLAYER), 0);
    }
}

// Unlike Add with a layer, this call doesn't replace the empty default layer; it puts a second one
// behind it and leaves the flag set.
TEST(Project, AddNewLayerAppendsAndActivatesButKeepsTheDefaultFlag)
{
    GL_Project project("p", 210, 297);
    project.RemoveAll();
    project.AddNewLayer();
    ASSERT_EQ(project.Count(), 2u);
    EXPECT_EQ(project.GetActiveLayer(), project.GetChild(1));
    EXPECT_EQ(project.TestFlags(OBJFLAG_DEFAULTLAYER), 1);
}

TEST(Project, SetActiveLayerTakesOnlyListsOfTheDrawing)
{
    GL_Project project("p", 210, 297);
    GL_Project other("q", 210, 297);
    project.AddNewLayer();
    // AddNewLayer has just made the new layer active, so this is the second child.
    GL_List* second = project.GetActiveLayer();
    GL_Layer* first = static_cast<GL_Layer*>(project.GetChild(0));
    project.SetActiveLayer(first);
    ASSERT_EQ(project.GetActiveLayer(), first);

    GL_Rectangle shape;
    first->Add(&shape);
    TestGroup group, removedGroup, looseGroup;
    first->Add(&group);
    first->Add(&removedGroup);
    first->Remove(&removedGroup); // parent still names the layer
    GL_Layer removedLayer;
    project.Add(&removedLayer);
    project.Remove(&removedLayer);
    // Adding removedLayer moved the active layer away from first, so it is set back before the
    // refusals are tried.
    project.SetActiveLayer(first);
    GL_SelList selection;
    selection.Add(&group);

    // Being a list is not enough. The selection, the construction-line list and the project's own
    // pointer are refused as well, and so are layers and groups that are not reachable from this
    // project's children.
    const struct {
        const char* what;
        GL_Object* obj;
    } refused[] = {
        {"null", nullptr},
        {"the project itself", &project},
        {"a layer of another project", other.GetChild(0)},
        {"a layer taken out of the project", &removedLayer},
        {"a group taken out of its layer", &removedGroup},
        {"a group in no drawing", &looseGroup},
        {"a construction-line list", first->GetConstructionLines()},
        {"a shape", &shape},
        {"a selection", &selection},
        {"the grid", project.GetGrid()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        project.SetActiveLayer(c.obj);
        // A refused call keeps the previous choice; even null doesn't clear it.
        EXPECT_EQ(project.GetActiveLayer(), first);
    }

    project.SetActiveLayer(second);
    EXPECT_EQ(project.GetActiveLayer(), second);
    project.SetActiveLayer(&group); // a group of the drawing receives new objects
    EXPECT_EQ(project.GetActiveLayer(), &group);
    GL_Rectangle added;
    project.Add(&added);
    EXPECT_EQ(added.GetParent(), &group);
}

TEST(Project, ActiveListTakenOutIsReplacedByALayerOfTheDrawing)
{
    GL_Project project("p", 210, 297);
    GL_Object* first = project.GetChild(0);
    project.AddNewLayer();
    GL_List* second = project.GetActiveLayer();
    // Taking out the active layer makes the remaining one active at once.
    project.Remove(second);
    EXPECT_EQ(project.GetActiveLayer(), first);

    TestGroup group;
    static_cast<GL_List*>(first)->Add(&group);
    project.SetActiveLayer(&group);
    // The group leaves through its layer, not through the project. The project must still notice
    // that its active list is gone, which shows in where the next shape lands.
    static_cast<GL_List*>(first)->Remove(&group);
    GL_Rectangle r;
    project.Add(&r);
    EXPECT_EQ(r.GetParent(), first);

    // Now no layer is left, so the next Add has to create one before it can place the shape.
    project.Remove(first);
    GL_Rectangle s;
    project.Add(&s);
    ASSERT_EQ(project.Count(), 1u);
    EXPECT_NE(project.GetChild(0), first);
    EXPECT_EQ(s.GetParent(), project.GetChild(0));
}

TEST(Project, ConstructionLinesGoIntoTheActiveLayersSecondList)
{
    GL_Project project("p", 210, 297);
    auto* layer = static_cast<GL_Layer*>(project.GetChild(0));
    std::vector<std::string> log;
    LoggingConstruction line(log, "c");
    project.SetModified(0);
    project.AddConstructionLine(&line);
    EXPECT_EQ(line.GetParent(), layer->GetConstructionLines());
    EXPECT_EQ(line.GetLayer(), layer);
    EXPECT_EQ(line.GetProject(), &project);
    // A construction line belongs to the layer by parent and by GetLayer, but doesn't count as one
    // of its objects: the layer still reports itself empty. The project is marked as modified all
    // the same.
    EXPECT_EQ(layer->Contains(&line, 1), 0);
    EXPECT_EQ(layer->IsEmpty(), 1);
    EXPECT_EQ(project.IsModified(), 1);

    // Removing through the layer reaches the construction-line list.
    layer->Remove(&line);
    EXPECT_EQ(layer->GetConstructionLines()->IsEmpty(), 1);

    // With a group active, the line goes to the group's layer.
    TestGroup group;
    layer->Add(&group);
    project.SetActiveLayer(&group);
    LoggingConstruction second(log, "d");
    project.AddConstructionLine(&second);
    // A group has no construction-line list to fill here, so the line must climb to the layer that
    // holds the group.
    EXPECT_EQ(second.GetParent(), layer->GetConstructionLines());
}

// The rectangle is added first and the line second, yet the line is written first. The order comes
// from the two lists, not from the order of adding, and the construction block is closed before
// the objects begin.
TEST(Layer, SavesConstructionLinesBeforeItsObjects)
{
    std::vector<std::string> lineLog;
    GL_Layer layer;
    GL_Rectangle r;
    LoggingConstruction line(lineLog, "c");
    layer.Add(&r);
    layer.AddConstructionLine(&line);
    LayerSaver saver;
    layer.Save(&saver);
    const std::vector<std::string> expected = {"begin layer",      "begin construction",
                                               "construction line", "end construction",
                                               "rectangle",         "end layer"};
    EXPECT_EQ(saver.log, expected);
    // The line itself is asked to save exactly once.
    EXPECT_EQ(lineLog, std::vector<std::string>{"save c"});
}

TEST(Layer, AsksItsConstructionLinesFirstAndAnswersItselfAsLayer)
{
    std::vector<std::string> log;
    GL_Layer layer;
    LoggingConstruction line(log, "c");
    // Logs the moment it is asked for snap candidates. It keeps a reference to the log, so the log
    // must be declared before the shape and outlive it.
    class LoggingShape : public GL_Object {
    public:
        explicit LoggingShape(std::vector<std::string>& l) : log(l) {}
        void Catch(const SnapQuery*, SnapEngine*, SnapCandidate*) override { log.push_back("catch shape"); }
        std::vector<std::string>& log;
    } shape(log);
    layer.Add(&shape);
    layer.AddConstructionLine(&line);
    CatchAt(layer, 0, 0);
    // Again the reverse of the order of adding: construction lines are asked before the objects.
    EXPECT_EQ(log, (std::vector<std::string>{"catch c", "catch shape"}));
    EXPECT_EQ(layer.GetLayer(), &layer);
    EXPECT_EQ(layer.GetAttributeLock(0), ATTRLOCK_CONTAINER);
    EXPECT_EQ(layer.GetChild(0), &shape);
    // The construction line takes no child index, so index 1 is already past the end and gives
    // null.
    EXPECT_EQ(layer.GetChild(1), nullptr);
}

// The walk over the objects doesn't extend to the construction-line list, so the line keeps the
// very same filler. The test then removes that one itself.
TEST(Layer, DeleteFillerCoversTheObjectsOnly)
{
    GL_Layer layer;
    GL_Rectangle shape, line;
    shape.SetFiller(new GL_Filler());
    GL_Filler* kept = new GL_Filler();
    line.SetFiller(kept);
    layer.Add(&shape);
    layer.AddConstructionLine(&line);
    layer.DeleteFiller();
    EXPECT_EQ(shape.GetFiller(0), nullptr);
    EXPECT_EQ(line.GetFiller(0), kept);
    line.DeleteFiller();
}
