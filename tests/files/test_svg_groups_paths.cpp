/*
 * Checks how groups and paths are written as SVG and what the reader rebuilds from that text. The
 * first half compares the exact body text for a table of small objects, one test per entry. The
 * second half sends objects through WrittenAndReadBack and inspects the new drawing, either as a
 * string of type numbers from TreeOf or member by member. Coordinates and stroke widths are
 * multiplied by 3.54 in the file, so 10 is written as 35.400 and the default stroke width of 3.540
 * stands for 1.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "model/GL_Bezier.h"
#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Spline.h"

namespace {

// The stroke attributes of the object constructor's style.
const std::string kStroke = "stroke=\"rgb(0,0,0)\" stroke-opacity=\"1.000000\" stroke-width=\"3.540\"  "
                            "stroke-linejoin=\"round\"  stroke-linecap=\"butt\" ";

// Returns a bare pointer that the tests never delete; they pass it on to a group, a path or a
// drawing.
GL_Line* MakeLine(double x1, double y1, double x2, double y2)
{
    auto* line = new GL_Line();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

GL_Polygon* MakePolyline(std::initializer_list<Point> points)
{
    auto* polygon = new GL_Polygon();
    for (const Point& p : points)
        polygon->AddPoint(p.x, p.y);
    return polygon;
}

// Members keep the order of the list, which decides both the order of the text and the Object_
// numbers: the group is numbered first, then what it holds.
GL_Compound* GroupOf(std::initializer_list<GL_Object*> members)
{
    auto* group = new GL_Compound();
    for (GL_Object* m : members)
        group->Add(m);
    return group;
}

// Segments are added as given, with no check that one starts where the last ended, so gaps can be
// built on purpose. Closing is a flag on the path and adds no segment.
GL_Path* PathOf(std::initializer_list<GL_Object*> segments, bool closed = false)
{
    auto* path = new GL_Path();
    for (GL_Object* s : segments)
        path->Add(s);
    path->SetClosed(closed ? 1 : 0);
    return path;
}

// Two lines that do not touch; the second one's start must be written.
GL_Path* GappedPath()
{
    return PathOf({MakeLine(0, 0, 10, 0), MakeLine(20, 0, 20, 10)});
}

// The object is built by a function so that it comes into being when its test runs, not when the
// table is initialised, and each run gets a new one to hand to its drawing.
struct WrittenCase {
    const char* name;
    std::function<GL_Object*()> make;
    std::string text;
};

// GoogleTest finds this by its name and parameter type and prints the case name in failure
// messages, where it would otherwise dump raw bytes.
void PrintTo(const WrittenCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupAndPathText : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(GroupAndPathText, IsWrittenAsTheDialectSays)
{
    Drawing drawing = NewDrawing();
    drawing->Add(GetParam().make());
    // The whole body is compared, so a changed space or line break fails the case. The drawing is
    // new each time, which lets the ids start at Object_1.
    EXPECT_EQ(BodyOf(WriteSvgText(drawing.get())), GetParam().text);
}

// Stops before the stroke attributes; cases append kStroke and the id. Like kStroke, it must be
// defined above kWritten, since strings at namespace scope are initialised in the order of their
// definition.
const std::string kLineInGroup = "    <line x1=\"0.000\" y1=\"0.000\" x2=\"35.400\" y2=\"0.000\"  \n";

// In the gap case the first line ends at 35.400 and the second starts at 20 * 3.54 = 70.800, so an
// extra L to that start is expected. In the closed case each start equals the end before it and is
// not repeated, and the path ends in z.
const WrittenCase kWritten[] = {
    {"plain group", [] { return GroupOf({MakeLine(0, 0, 10, 0)}); },
     "  <g id=\"Object_1\"  fill=\"none\"  >\n" + kLineInGroup + kStroke + "id=\"Object_2\"   /> \n  </g>\n"},
    {"named group with a solid fill",
     [] {
         // SetColor returns the filler, so the new object can go straight into SetFiller. The
         // colour word is alpha, red, green, blue: 0xFF00FF00 becomes rgb(0,255,0) with opacity
         // 1.000000. The polyline inside is expected without any fill attribute.
         GL_Compound* group = new GL_Compound();
         group->SetName("box");
         group->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
         group->Add(MakePolyline({{0, 0}, {10, 0}}));
         return group;
     },
     "  <g pq:name=\"box\" id=\"Object_1\" fill=\"rgb(0,255,0)\" fill-opacity=\"1.000000\"  >\n"
     "    <polyline points=\"0.000 0.000, 35.400 0.000 \" " +
         kStroke + "  /> \n  </g>\n"},
    {"combined group: the group carries the stroke it is drawn with, the members their own",
     [] {
         // The ids run through the nesting: 1 for the outer group, 2 for the line, 3 for the inner
         // group. The inner group is not combined itself, so it carries no stroke, and fill="none"
         // stands on the outer group alone.
         GL_Compound* group = GroupOf({MakeLine(0, 0, 10, 0), GroupOf({MakePolyline({{0, 0}, {10, 0}})})});
         group->SetCombined(1);
         return group;
     },
     "  <g " + kStroke + "id=\"Object_1\"  fill=\"none\"  >\n" + kLineInGroup + kStroke +
         "id=\"Object_2\"   /> \n"
         "  <g id=\"Object_3\"  >\n"
         "    <polyline points=\"0.000 0.000, 35.400 0.000 \" " +
         kStroke + "  /> \n  </g>\n  </g>\n"},
    {"nested plain group says no fill only outside",
     [] { return GroupOf({GroupOf({MakePolyline({{0, 0}, {10, 0}})})}); },
     "  <g id=\"Object_1\"  fill=\"none\"  >\n  <g id=\"Object_2\"  >\n"
     "    <polyline points=\"0.000 0.000, 35.400 0.000 \" " +
         kStroke + "  /> \n  </g>\n  </g>\n"},
    {"path of two lines with a gap", GappedPath,
     "    <path d=\"M 0.000 0.000  L 35.400 0.000   L 70.800 0.000   L 70.800 35.400   \" " + kStroke +
         " fill=\"none\"   /> \n"},
    {"closed path of three sides",
     [] { return PathOf({MakeLine(0, 0, 10, 0), MakeLine(10, 0, 10, 10), MakeLine(10, 10, 0, 10)}, true); },
     "    <path d=\"M 0.000 0.000  L 35.400 0.000   L 35.400 35.400   L 0.000 35.400   z \" " + kStroke +
         " fill=\"none\"   /> \n"},
    {"path of a line and a joining Bezier",
     [] {
         // The first of the four points is the line's end, so it is not written again; the other
         // three make up the C command, (10, 10) giving 35.400, 35.400.
         auto* bezier = new GL_Bezier();
         for (Point p : {Point{10, 0}, Point{10, 10}, Point{20, 10}, Point{20, 0}})
             bezier->AddPoint(p.x, p.y);
         return PathOf({MakeLine(0, 0, 10, 0), bezier});
     },
     "    <path d=\"M 0.000 0.000  L 35.400 0.000   C   35.400, 35.400  70.800, 35.400,  70.800, 0.000   \" " +
         kStroke + " fill=\"none\"   /> \n"},
    {"path is stroked with its own style and named",
     [] {
         // Only the segment is made red and wide. The expected text still has kStroke, the path's
         // own style, so the segment's style must not reach the file.
         GL_Path* path = PathOf({MakeLine(0, 0, 10, 0)});
         LineStyle red = MakeStyle(2.0, LINEJOIN_SHARP, LINECAP_ROUND, 0xFFFF0000);
         path->GetChild(0)->SetStyle(red);
         path->SetName("edge");
         return path;
     },
     "    <path d=\"M 0.000 0.000  L 35.400 0.000   \" pq:name=\"edge\" " + kStroke + " fill=\"none\"   /> \n"},
    {"empty path writes nothing", [] { return new GL_Path(); }, ""},
    {"path whose first segment has no points starts at the next",
     [] { return PathOf({new GL_Polygon(), MakeLine(5, 5, 10, 5)}); },
     "    <path d=\"M 17.700 17.700  L 35.400 17.700   \" " + kStroke + " fill=\"none\"   /> \n"},
};

INSTANTIATE_TEST_SUITE_P(SvgGroupsPaths, GroupAndPathText, ::testing::ValuesIn(kWritten),
                         [](const ::testing::TestParamInfo<WrittenCase>& info) {
                             // GoogleTest allows no spaces in test names, so the index is used and
                             // the readable name is left to PrintTo. An entry inserted in the
                             // middle renumbers those after it.
                             return "case" + std::to_string(info.index);
                         });

// Writes the object alone into a drawing, then reads that text into a new
// drawing.
Drawing WrittenAndReadBack(GL_Object* object)
{
    Drawing source = NewDrawing();
    source->Add(object);
    const std::string text = WriteSvgText(source.get());
    // The result is filled from the text alone, so a property that the writer leaves out cannot
    // slip through from the source object.
    Drawing read = EmptiedDrawing();
    EXPECT_TRUE(LoadSvgText(text.data(), text.size(), read.get(), nullptr).ok);
    return read;
}

GL_List* FirstLayer(Drawing& drawing)
{
    // Returned as a list because the callers need just its children; the cast is unchecked and
    // relies on the first child being a layer.
    return static_cast<GL_List*>(drawing->GetChild(0));
}

} // namespace

// The tree of a drawing's first layer as text: each object's type, a
// group's or path's members in brackets.
std::string TreeOf(GL_List* list)
{
    // Each level starts with an empty string, so a space goes between siblings but never after an
    // opening bracket. Two lines in a group give the group's number followed by [line line].
    std::string tree;
    for (GL_Object* object : list->GetChildren()) {
        if (!tree.empty())
            tree += ' ';
        tree += std::to_string(object->GetType());
        // Tests the kind bit rather than the type, so groups and paths are both descended into by
        // the same branch.
        if (object->GetKind() & OBJKIND_LIST)
            tree += "[" + TreeOf(static_cast<GL_List*>(object)) + "]";
    }
    return tree;
}

TEST(SvgGroupsPathsReading, GroupsAndPathsComeBackWithTheirMembers)
{
    // Puts each control point 10 above its end point: from (0, 0) to (10, 0) the points are (0,
    // 0), (0, 10), (10, 10), (10, 0).
    const auto bezier = [](Point from, Point to) {
        auto* curve = new GL_Bezier();
        for (Point p : {from, Point{from.x, from.y + 10}, Point{to.x, to.y + 10}, to})
            curve->AddPoint(p.x, p.y);
        return curve;
    };
    const std::string line = std::to_string(OBJTYPE_LINE);
    const std::string polygon = std::to_string(OBJTYPE_POLYGON);
    const std::string curve = std::to_string(OBJTYPE_BEZIER);
    const std::string group = std::to_string(OBJTYPE_COMPOUND);
    const std::string path = std::to_string(OBJTYPE_PATH);
    // The tree is what the reader should build, which need not mirror the source: a path of a
    // single polyline comes back as a bare polygon, without a path around it.
    struct Case {
        const char* name;
        std::function<GL_Object*()> make;
        std::string tree;
        bool closed = false;
    } cases[] = {
        {"group of two lines", [] { return GroupOf({MakeLine(0, 0, 10, 0), MakeLine(5, 5, 8, 9)}); },
         group + "[" + line + " " + line + "]"},
        {"groups nested three deep",
         [] { return GroupOf({GroupOf({GroupOf({MakeLine(0, 0, 10, 0)})}), MakeLine(5, 5, 8, 9)}); },
         group + "[" + group + "[" + group + "[" + line + "]] " + line + "]"},
        {"path of one polyline", [] { return PathOf({MakePolyline({{0, 0}, {10, 0}, {10, 10}})}); }, polygon},
        {"path of a curve and a polyline",
         [&] { return PathOf({bezier({0, 0}, {10, 0}), MakePolyline({{10, 0}, {20, 0}, {20, 5}})}); },
         path + "[" + curve + " " + polygon + "]"},
        {"open path with a closed spline",
         [&] {
             // The closed spline through four points comes back as four Bezier curves. With the
             // curve in front of it the path has five members, and it stays open because the
             // path's own flag was not set.
             auto* spline = new GL_Spline();
             for (Point p : {Point{10, 0}, Point{20, 5}, Point{15, 15}, Point{5, 10}})
                 spline->AddPoint(p.x, p.y);
             spline->SetClosed(1);
             return PathOf({bezier({0, 0}, {10, 0}), spline});
         },
         path + "[" + curve + " " + curve + " " + curve + " " + curve + " " + curve + "]"},
        {"closed path of a line and a curve",
         [&] { return PathOf({bezier({0, 0}, {10, 0}), MakeLine(10, 0, 20, 5), bezier({20, 5}, {0, 0})}, true); },
         path + "[" + curve + " " + line + " " + curve + "]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing read = WrittenAndReadBack(c.make());
        GL_List* layer = FirstLayer(read);
        EXPECT_EQ(TreeOf(layer), c.tree);
        // The closed flag is compared only where the layer holds a single path; for the groups and
        // the bare polygon the tree is the whole check.
        if (layer->Count() == 1 && layer->GetChild(0)->GetType() == OBJTYPE_PATH) {
            EXPECT_EQ(static_cast<GL_Path*>(layer->GetChild(0))->IsClosed() != 0, c.closed);
        }
    }
}

TEST(SvgGroupsPathsReading, MembersOfAGroupKeepTheirGeometryStyleAndFill)
{
    GL_Line* first = MakeLine(0, 0, 10, 0);
    GL_Polygon* second = MakePolyline({{5, 5}, {8, 9}, {1, 9}});
    GL_Compound* outer = GroupOf({first, second});
    outer->SetName("outer");
    LineStyle red = MakeStyle(2.0, LINEJOIN_FLAT, LINECAP_ROUND, 0xffff0000u);
    first->SetStyle(red);
    second->SetFiller((new GL_Filler())->SetColor(0xff00ff00u));
    outer->SetCombined(1);
    LineStyle blue = MakeStyle(0.3, LINEJOIN_SHARP, LINECAP_FLAT, 0xff0000ffu);
    // Set after the line was made red, so the red found on the line later also shows that the
    // combined group's style did not replace its member's.
    outer->SetStyle(blue);
    Drawing read = WrittenAndReadBack(outer);

    ASSERT_EQ(FirstLayer(read)->Count(), 1u);
    auto* group = static_cast<GL_Compound*>(FirstLayer(read)->GetChild(0));
    ASSERT_EQ(group->GetType(), OBJTYPE_COMPOUND);
    EXPECT_STREQ(group->GetName(), "outer");
    EXPECT_NE(group->IsCombined(), 0);
    EXPECT_EQ(group->GetStyle().color, 0xff0000ffu);
    ASSERT_EQ(group->Count(), 2u);
    auto* line = static_cast<GL_Line*>(group->GetChild(0));
    EXPECT_NEAR(line->GetEnd().x, 10.0, 1e-3);
    EXPECT_EQ(line->GetStyle().color, 0xffff0000u) << "a member of a combined group keeps its own style";
    // A width of 2 is 7.08 in the file, which three decimals hold exactly, so a tight tolerance
    // works.
    EXPECT_NEAR(line->GetStyle().width, 2.0, 1e-9);
    EXPECT_EQ(line->GetParent(), group);
    GL_Object* polygon = group->GetChild(1);
    ASSERT_NE(polygon->GetFiller(0), nullptr);
    EXPECT_EQ(polygon->GetFiller(0)->GetColor(), 0xff00ff00u);
    // The line lies at y 0; the 9 comes from the polygon, so the box must have been worked out
    // after the members were read.
    EXPECT_NEAR(group->GetBox().y2, 9.0, 1e-3) << "the group's box takes in its members";
}

TEST(SvgGroupsPathsReading, MembersOfAFilledGroupTakeItsFill)
{
    GL_Compound* outer = GroupOf({});
    outer->SetFiller((new GL_Filler())->SetColor(0xff00ff00u));
    // The polyline has no filler of its own. After reading, it must have one of the parent type
    // that refers to the group's fill, not a second green filler.
    outer->Add(MakePolyline({{0, 0}, {10, 0}, {10, 10}}));
    Drawing read = WrittenAndReadBack(outer);
    auto* group = static_cast<GL_Compound*>(FirstLayer(read)->GetChild(0));
    ASSERT_EQ(group->GetType(), OBJTYPE_COMPOUND);
    ASSERT_NE(group->GetFiller(0), nullptr);
    EXPECT_EQ(group->GetFiller(0)->GetColor(), 0xff00ff00u);
    ASSERT_NE(group->GetChild(0)->GetFiller(0), nullptr);
    EXPECT_EQ(group->GetChild(0)->GetFiller(0)->GetType(), FILLTYPE_PARENT);
}

TEST(SvgGroupsPathsReading, APathOfSeveralMembersKeepsItsNameStyleAndFill)
{
    auto* curve = new GL_Bezier();
    for (Point p : {Point{10, 0}, Point{10, 10}, Point{20, 10}, Point{20, 0}})
        curve->AddPoint(p.x, p.y);
    // The curve ends at (20, 0), away from the start at (0, 0), so the closed state read back has
    // to come from the z and not from matching end points.
    GL_Path* source = PathOf({MakePolyline({{0, 0}, {5, 5}, {10, 0}}), curve}, true);
    source->SetName("outline");
    LineStyle green = MakeStyle(1.5, LINEJOIN_ROUND, LINECAP_ROUND, 0x8000ff00u);
    source->SetStyle(green);
    source->SetFiller((new GL_Filler())->SetColor(0xff112233u));
    Drawing read = WrittenAndReadBack(source);
    ASSERT_EQ(FirstLayer(read)->Count(), 1u);
    auto* path = static_cast<GL_Path*>(FirstLayer(read)->GetChild(0));
    ASSERT_EQ(path->GetType(), OBJTYPE_PATH);
    EXPECT_STREQ(path->GetName(), "outline");
    EXPECT_NE(path->IsClosed(), 0);
    // The alpha 0x80 is 128 / 255, or 0.501961 with six decimals; times 255 that is 128.00006,
    // which must become 128 again for this exact comparison.
    EXPECT_EQ(path->GetStyle().color, 0x8000ff00u);
    ASSERT_NE(path->GetFiller(0), nullptr);
    EXPECT_EQ(path->GetFiller(0)->GetColor(), 0xff112233u);
    // Just the polygon and the curve: closing the path must not add a line back to the start as a
    // third member.
    ASSERT_EQ(path->Count(), 2u);
    auto* polygon = static_cast<GL_Polygon*>(path->GetChild(0));
    ASSERT_EQ(polygon->GetPointCount(), 3) << "the path's start is the polygon's first point, once";
    EXPECT_NEAR(polygon->GetPoint(1).x, 5.0, 1e-3);
    // Members built by the reader must carry the path member flag too, although no test code sets
    // it.
    EXPECT_TRUE(path->GetChild(1)->TestFlags(OBJFLAG_PATHMEMBER));
}
