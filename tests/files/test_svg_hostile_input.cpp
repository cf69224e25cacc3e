/*
 * Feeds hand-made SVG text to LoadSvgText in memory and checks what arrives in the drawing. One
 * table holds bodies that must load: the body is wrapped in an svg element, read into an emptied
 * drawing, and the case's own check then looks at the first layer. A second table holds text that
 * must be refused with a parse error, which has to appear both in the result and on stderr. The
 * long inputs are built by loops or repeated characters, so their sizes can be read from the code.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "model/GL_Arc.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "model/GL_Project.h"
#include "model/GL_RegPoly.h"
#include "model/Geometry.h"

// Files no program of ours wrote: every one must load without a crash, a
// hang or a read beyond a buffer (this suite runs under the sanitizers too),
// and tell when it could not be read.
namespace {

// Builds "x y, " pairs where x climbs by step and y cycles through seven values. Numbers(3, 1.5)
// gives "0.000000 0.000000, 1.500000 1.500000, 3.000000 3.000000, ", trailing comma included, so a
// list that ends in a separator is covered as well.
std::string Numbers(int pairs, double step)
{
    std::string text;
    for (int i = 0; i < pairs; ++i)
        text += std::to_string(i * step) + " " + std::to_string((i % 7) * step) + ", ";
    return text;
}

// Declares the svg and xlink namespaces but not pq, although many bodies use pq: names. Those
// cases therefore also need the reader to accept a prefix that was never declared.
std::string Wrap(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">" + body +
           "</svg>";
}

// The name becomes part of the test's name, so it must be unique and hold nothing but letters,
// digits and underscores. The check gets the first layer and runs only after a load that
// succeeded.
struct HostileCase {
    const char* name;
    std::string body;
    std::function<void(GL_List* layer)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of a dump of the struct's bytes. It has to stay in the same namespace as HostileCase.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes splines as well as polygons, since both are read through the GL_Polygon interface. Another
// type gives null without a failure recorded here, so the caller has to test for it or know the
// type.
GL_Polygon* PolygonAt(GL_List* layer, int index)
{
    GL_Object* object = layer->GetChild(index);
    // EXPECT records the failure and carries on, which is why the null test below is still needed.
    EXPECT_NE(object, nullptr);
    if (!object || (object->GetType() != OBJTYPE_POLYGON && object->GetType() != OBJTYPE_SPLINE))
        return nullptr;
    return static_cast<GL_Polygon*>(object);
}

// Lambdas followed by () run while the table is being initialised and yield the body text. Those
// that take a layer are stored and called after the load.
const HostileCase kCases[] = {
    {"points501", "<polygon points=\"" + Numbers(501, 1.5) + "\"/><pq:spline pq:closed=\"1\" points=\"" +
                      Numbers(501, 2) + "\"/><pq:regpoly x=\"0\" y=\"0\" pq:segments=\"3\" points=\"" +
                      Numbers(501, 1) + "\"/>",
     [](GL_List* layer) {
         // The same 501 points go through a polygon, a closed spline and a regular polygon. The
         // last has three segments, so its point count must not be tied to its segment count.
         ASSERT_EQ(layer->Count(), 3u);
         EXPECT_EQ(PolygonAt(layer, 0)->GetPointCount(), 501) << "no point is lost";
         EXPECT_EQ(PolygonAt(layer, 1)->GetPointCount(), 501);
         EXPECT_EQ(static_cast<GL_RegPoly*>(layer->GetChild(2))->GetPointCount(), 501);
     }},
    {"segments201",
     [] {
         std::string d = "M 0 0";
         for (int i = 1; i <= 201; ++i)
             d += " L " + std::to_string(i) + " " + std::to_string(i % 2);
         return "<path d=\"" + d + "\"/>";
     }(),
     [](GL_List* layer) {
         // One M and 201 L commands give 202 points in a single polygon: a long run must not be
         // split or cut short.
         ASSERT_EQ(layer->Count(), 1u);
         EXPECT_EQ(PolygonAt(layer, 0)->GetPointCount(), 202);
     }},
    {"token300",
     "<path d=\"M 0 0 L " + std::string(300, '7') + " 1 L 2 " + std::string(300, '-') + "\"/>"
     "<polygon points=\"" + std::string(300, '1') + " 2 3 4\" fill=\"#" + std::string(300, 'f') + "\"/>",
     [](GL_List* layer) {
         ASSERT_EQ(layer->Count(), 1u) << "the path's second line has no number, so no polygon";
         GL_Polygon* polygon = PolygonAt(layer, 0);
         ASSERT_NE(polygon, nullptr);
         // A number of 300 digits is still finite as a double, so the point it belongs to is kept
         // beside (3, 4).
         EXPECT_EQ(polygon->GetPointCount(), 2);
         ASSERT_NE(polygon->GetFiller(0), nullptr);
         // The colour's 300 hex digits must come out as opaque white, with the alpha in the top
         // byte.
         EXPECT_EQ(polygon->GetFiller(0)->GetColor(), 0xffffffffu);
     }},
    {"id150",
     "<circle cx=\"1\" cy=\"1\" r=\"1\" style=\"fill:url(#" + std::string(150, 'i') + ")\"/>"
     "<linearGradient id=\"" + std::string(150, 'i') + "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>",
     [](GL_List* layer) {
         // The gradient stands after the circle that names it, so the reference has to be resolved
         // once later elements are known. The 150 characters must also still match on both sides.
         ASSERT_EQ(layer->Count(), 1u);
         ASSERT_NE(layer->GetChild(0)->GetFiller(0), nullptr);
         EXPECT_EQ(layer->GetChild(0)->GetFiller(0)->GetType(), FILLTYPE_GRADIENT);
     }},
    {"name400",
     [] {
         std::string name;
         while (name.size() < 400)
             name += "\xc3\xa9"; // two bytes each: a cut must not split one
         return "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" pq:name=\"" + name + "\"/><pq:layer pq:name=\"" + name +
                "\"/>";
     }(),
     [](GL_List* layer) {
         // The pq:layer element must not show up as an object in the first layer, which holds just
         // the line.
         ASSERT_EQ(layer->Count(), 1u);
         size_t length = std::strlen(layer->GetChild(0)->GetName());
         EXPECT_LE(length, GL_Object::kMaxNameLength);
         // The name is made of two-byte characters alone, so an odd length would mean that half a
         // character was kept at the cut.
         EXPECT_EQ(length % 2, 0u);
     }},
    {"dashes120",
     [] {
         std::string dashes;
         for (int i = 0; i < 120; ++i)
             dashes += "3.54 ";
         return "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke-width=\"3.54\" stroke-dasharray=\"" + dashes +
                "\"/>";
     }(),
     [](GL_List* layer) {
         ASSERT_EQ(layer->Count(), 1u);
         LineStyle style = layer->GetChild(0)->GetStyle();
         // Of the 120 dashes the first kMaxDashes are kept. The array has one more entry for the
         // closing 0.0 that ends the list, so code that walks the dashes up to a zero stops in
         // time.
         EXPECT_EQ(style.dashCount, LineStyle::kMaxDashes);
         EXPECT_EQ(style.dashes[LineStyle::kMaxDashes - 1], 1.0);
         EXPECT_EQ(style.dashes[LineStyle::kMaxDashes], 0.0) << "the list stays terminated";
     }},
    {"dataReference",
     "<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"#00ff00\" style=\"fill:url(#p)\"/>"
     "<pattern id=\"p\"><image xlink:href=\"data:image/png;base64," + std::string(5000, 'A') + "\"/></pattern>"
     "<pattern id=\"q\"><image xlink:href=\"file:///dev/zero\"/></pattern>"
     "<circle cx=\"1\" cy=\"1\" r=\"1\" style=\"fill:url(#q)\"/>",
     [](GL_List* layer) {
         ASSERT_EQ(layer->Count(), 2u);
         ASSERT_NE(layer->GetChild(0)->GetFiller(0), nullptr);
         EXPECT_EQ(layer->GetChild(0)->GetFiller(0)->GetType(), FILLTYPE_SOLID) << "no picture from a data URI";
         // The file behind this pattern has no end, so reading it to the end would hang. The
         // filler must exist all the same, with a width of 0 to show that it holds no picture.
         GL_Filler* device = layer->GetChild(1)->GetFiller(0);
         ASSERT_NE(device, nullptr);
         EXPECT_EQ(static_cast<GL_PictureFiller*>(device)->GetWidth(), 0u) << "a device is never read";
     }},
    {"nonFinite",
     "<circle cx=\"nan\" cy=\"0\" r=\"1\"/><circle cx=\"0\" cy=\"0\" r=\"1e999\"/>"
     "<line x1=\"inf\" y1=\"0\" x2=\"1\" y2=\"1\"/><ellipse cx=\"0\" cy=\"0\" rx=\"-inf\" ry=\"1\"/>"
     "<polygon points=\"nan nan 1 2 inf 3 4 5\"/>"
     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke-width=\"nan\" stroke-opacity=\"nan\" "
     "stroke-dasharray=\"" + std::string(400, '9') + " 1\"/>"
     "<rect x=\"nan\" y=\"1e999\" width=\"inf\" height=\"2\"/>"
     "<linearGradient id=\"g\" x1=\"nan\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"nan\" stop-color=\"#fff\"/>"
     "</linearGradient><pq:regpoly x=\"inf\" y=\"0\" pq:segments=\"4\" points=\"1 1\"/>",
     [](GL_List* layer) {
         // The polygon is expected at index 0, which means that the two circles, the line and the
         // ellipse before it were dropped for their unusable numbers.
         ASSERT_EQ(layer->Count(), 3u);
         GL_Polygon* polygon = PolygonAt(layer, 0);
         ASSERT_NE(polygon, nullptr);
         // Without the three words the list is 1 2 3 4 5: two pairs, with one number left over
         // that makes no point.
         EXPECT_EQ(polygon->GetPointCount(), 2) << "words are no numbers in point lists";
         // Each unusable stroke value falls back by itself: width to 0.5 and colour to opaque
         // black. The dash of 400 nines is too large for a double, so the list is empty, which a
         // 0.0 in its first entry shows.
         LineStyle style = layer->GetChild(1)->GetStyle();
         EXPECT_EQ(style.width, 0.5);
         EXPECT_EQ(style.color, 0xff000000u);
         EXPECT_EQ(style.dashes[0], 0.0);
         const BBox& box = layer->GetChild(2)->GetBox();
         EXPECT_TRUE(AllFinite({box.x1, box.y1, box.x2, box.y2}));
     }},
    {"shortCommands", "<path d=\"C 1 2\"/><path d=\"M 0 0 A 1 2\"/><path d=\"M\"/><path d=\"\"/><path d=\"z z z\"/>",
     [](GL_List* layer) { EXPECT_EQ(layer->Count(), 0u); }},
    {"hugeCounts",
     "<pq:regpoly x=\"0\" y=\"0\" pq:segments=\"999999999999999999999\" points=\"1 1\"/>"
     "<pq:regpoly x=\"0\" y=\"0\" pq:segments=\"-7\" points=\"1 1\"/>"
     "<pq:spline pq:closed=\"99999999999999999999\" points=\"0 0 1 1 2 0 3 1\"/>",
     [](GL_List* layer) {
         ASSERT_EQ(layer->Count(), 3u);
         // The first count does not fit in 64 bits. It must end at the upper limit and not wrap to
         // some other number, while the negative count ends at 0.
         EXPECT_EQ(static_cast<GL_RegPoly*>(layer->GetChild(0))->GetSegments(), GL_RegPoly::kMaxSegments);
         EXPECT_EQ(static_cast<GL_RegPoly*>(layer->GetChild(1))->GetSegments(), 0);
         // A closed flag too large for an integer still has to count as set.
         EXPECT_NE(PolygonAt(layer, 2)->IsClosed(), 0);
     }},
    {"deepGroups",
     [] {
         // 20000 open groups would exhaust the stack of code that recursed once per level, in
         // reading, drawing or deleting.
         std::string groups;
         for (int i = 0; i < 20000; ++i)
             groups += "<g>";
         groups += "<circle cx=\"0\" cy=\"0\" r=\"1\"/>";
         for (int i = 0; i < 20000; ++i)
             groups += "</g>";
         return groups + "<circle cx=\"5\" cy=\"0\" r=\"1\"/>";
     }(),
     [](GL_List* layer) {
         ASSERT_EQ(layer->Count(), 2u) << "what follows the groups lands in the layer again";
         // Follows the first child down through the compounds and counts them. The walk ends at
         // the first object that is no group, which must be the circle: levels beyond the limit
         // may vanish, but not what they contain.
         size_t depth = 0;
         GL_Object* object = layer->GetChild(0);
         for (; object && object->GetType() == OBJTYPE_COMPOUND; ++depth)
             object = static_cast<GL_List*>(object)->GetChild(0);
         EXPECT_LE(depth, 64u) << "groups nest no deeper than the drawing can walk";
         ASSERT_NE(object, nullptr);
         EXPECT_EQ(object->GetType(), OBJTYPE_CIRCLE);
         EXPECT_EQ(layer->GetChild(1)->GetType(), OBJTYPE_CIRCLE);
     }},
    {"storedNumbersThatDoNotFit",
     // Numbers beside the outline that another program left when it moved
     // the shape, and numbers no shape can have.
     "<polygon points=\"0 0, 35.4 0, 35.4 17.7, 0 17.7\" pq:rect=\"1\" pq:corners=\"50 50 60 55 0\"/>"
     "<polygon points=\"0 0, 35.4 0, 35.4 17.7, 0 17.7\" pq:rect=\"1\" pq:corners=\"nan 1e999 x\"/>"
     "<path d=\"M 35.4 0 A 35.4 35.4 90 0 1 0 35.4\" pq:arcs=\"50 50 10 10 0 0 1.5707963\"/>"
     "<path d=\"M 35.4 0 A 35.4 35.4 90 0 1 0 35.4\" pq:arcs=\"inf 0 1e308 1e308 1e308 -1e308 nan;;\"/>",
     [](GL_List* layer) {
         // The outline is 35.4 by 17.7 user units, which is 10 by 5 in the drawing at 3.54 units
         // each. The stored corners 50 50 60 55 have that same size at another place, so comparing
         // sizes would not reveal the mismatch.
         ASSERT_EQ(layer->Count(), 4u);
         for (int i = 0; i < 2; ++i) {
             auto* rectangle = static_cast<GL_Rectangle*>(layer->GetChild(i));
             // A corner at x = 60 would mean that the stored numbers had won over the outline.
             EXPECT_NEAR(rectangle->GetCorner2().x, 10.0, 1e-9) << "the outline holds";
         }
         for (int i = 2; i < 4; ++i) {
             auto* arc = static_cast<GL_Arc*>(layer->GetChild(i));
             // The path is a quarter circle about the origin, so a centre at 50 would come from
             // the stored numbers.
             EXPECT_NEAR(arc->GetArcCentre().x, 0.0, 1e-6) << "the path data holds";
             EXPECT_NEAR(arc->GetRadiusX(), 10.0, 1e-6);
         }
     }},
    {"ignoreMarkers",
     std::string(10000, ' ') + [] {
         // The first 500 ends have nothing to close and must leave no debt behind. The next 500
         // starts are matched by the last 500 ends, so the circle stands outside any ignored
         // stretch and has to be read.
         std::string markers;
         for (int i = 0; i < 500; ++i)
             markers += "<pq:ignore_end/>";
         for (int i = 0; i < 500; ++i)
             markers += "<pq:ignore/>";
         for (int i = 0; i < 500; ++i)
             markers += "<pq:ignore_end/>";
         return markers + "<circle cx=\"0\" cy=\"0\" r=\"1\"/>";
     }(),
     [](GL_List* layer) { EXPECT_EQ(layer->Count(), 1u); }},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, LoadsSafely)
{
    Drawing drawing = EmptiedDrawing();
    std::string text = Wrap(GetParam().body);
    // The reader gets a pointer and a length, so text has to live until the call returns. No
    // folder is given for looking up pictures.
    SvgLoadResult result = LoadSvgText(text.data(), text.size(), drawing.get(), nullptr);
    // ASSERT leaves the test here, so a check never looks at a drawing whose load failed.
    ASSERT_TRUE(result.ok) << result.message;
    GetParam().check(static_cast<GL_List*>(drawing->GetChild(0)));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// The text is passed as it stands, without Wrap, because some cases must not be a complete
// document.
struct BrokenCase {
    const char* name;
    std::string text;
};

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, IsRefusedWithAMessage)
{
    Drawing drawing = EmptiedDrawing();
    ::testing::internal::CaptureStderr();
    // Capturing stderr brackets the load alone, so whatever is printed in between comes from the
    // reader.
    SvgLoadResult result = LoadSvgText(GetParam().text.data(), GetParam().text.size(), drawing.get(), nullptr);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(result.message.rfind("Parse error at line ", 0), 0u) << result.message;
    // Equality, not a search: the message has to be printed exactly once, with nothing around it.
    EXPECT_EQ(printed, result.message + "\n");
}

// Halving the text removes at least the closing svg tag, so the result is never well-formed, while
// roughly half of the 50 polygons stay complete in front of the cut.
std::string TruncatedDrawing()
{
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "<polygon points=\"" + Numbers(10, i) + "\" fill=\"#123456\"/>\n";
    std::string whole = Wrap(body);
    return whole.substr(0, whole.size() / 2);
}

std::string EntityBomb()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
    char previous = 'a';
    // The names b to k make ten levels, each with ten references to the level before. Expanding
    // &k; in full would give ten billion copies of a's text, so the reader has to give up early.
    for (char name = 'b'; name <= 'k'; ++name) {
        text += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            text += std::string("&") + previous + ";";
        text += "\">\n";
        // Has to come after the inner loop, which still refers to the level before.
        previous = name;
    }
    return text + "]>\n<svg><text x=\"0\" y=\"0\" font-size=\"1\" font-family=\"a\">&k;</text></svg>";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFile,
                         ::testing::Values(BrokenCase{"truncated", TruncatedDrawing()}, BrokenCase{"empty", ""},
                                           BrokenCase{"notXml", "M 0 0 L 1 1"},
                                           BrokenCase{"badBytes", "<svg>\xff\xfe</svg>"},
                                           BrokenCase{"entityBomb", EntityBomb()}),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Runs in a suite of its own name, apart from the parameterised tests, which are listed under
// Files/BrokenFile.
TEST(BrokenFile, ObjectsBeforeTheFaultStay)
{
    Drawing drawing = EmptiedDrawing();
    std::string text = TruncatedDrawing();
    ::testing::internal::CaptureStderr();
    SvgLoadResult result = LoadSvgText(text.data(), text.size(), drawing.get(), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok);
    // A failed load is not rolled back. The limit of 10 lies well below the number of polygons in
    // front of the cut, so the exact place of the cut does not matter.
    EXPECT_GT(static_cast<GL_List*>(drawing->GetChild(0))->Count(), 10u);
}

} // namespace
