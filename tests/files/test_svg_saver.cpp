/*
 * Checks the SVG text that SVGSaver produces for drawings built in memory, and how it puts that
 * text into a file. A table pairs one small object of each kind with its exact expected element,
 * and separate tests cover escaping, styles, numbering, fill definitions and the numeric locale. A
 * fixture with a folder per test then saves to ordinary, missing, linked, special and very long
 * paths, and lists the folder to catch leftovers. The last tests subclass the saver to see bare
 * path data. Lengths are set in millimetres and expected in user units at 3.54 per millimetre, so
 * 10 becomes 35.400.
 */
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "files/SVGSaver.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"

namespace {

// The stroke attributes of the object constructor's style: opaque black,
// 1 mm, round join, flat cap.
// The exact numbers the writer stores beside a quarter circle's path data.
const std::string kQuarter = "pq:arcs=\"0 0 10 10 0 0 1.570796327\" ";

// Gives the shortest decimal text that reads back as the same double, whatever the locale.
// to_chars writes no terminating zero, so the string is built from the start and end pointers.
std::string ExactText(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Both shared strings must be defined above kElements: they are built at start-up in the order of
// this file, and the table joins them into its expected texts. The width 3.540 is 1 mm in user
// units.
const std::string kStroke = "stroke=\"rgb(0,0,0)\" stroke-opacity=\"1.000000\" stroke-width=\"3.540\"  "
                            "stroke-linejoin=\"round\"  stroke-linecap=\"butt\" ";

TEST(SvgWriter, HeaderAndOneEmptyLayerMatchTheGoldenFile)
{
    Drawing drawing = NewDrawing();
    // The whole text is compared byte for byte, so a change to the header or the layer markup
    // needs a matching change in the golden file.
    EXPECT_EQ(WriteSvgText(drawing.get()), ReadWholeFile(SvgDataPath("empty_layer.svg")));
}

TEST(SvgWriter, PageSizeIsTruncatedToWholeUserUnits)
{
    Drawing drawing = NewDrawing();
    drawing->SetX2(100.0);
    // This is about 296.89 mm. Dividing and multiplying by 3.54 need not give exactly 1051 again
    // in floating point; a product a hair below must still be written as 1051, not cut to 1050.
    drawing->SetY2(1051.0 / 3.54); // a height that was read from a file
    std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(svg.find("<svg width=\"354\" height=\"1051\" version=\"1.1\"\n"), std::string::npos) << svg;
}

// One row of the table. It holds a function instead of a finished object so that the test creates
// the object only when it runs and can hand it straight to its drawing. The text is what must
// stand in the body of the file.
struct ElementCase {
    const char* name;
    std::function<GL_Object*()> make;
    std::string text;
};

// Coordinates are in millimetres; closed is 1 for a polygon and 0 for a polyline. The tests pass
// the returned object on to Add and do not delete it themselves.
GL_Polygon* MakePolygon(std::initializer_list<Point> points, int16_t closed)
{
    auto* polygon = new GL_Polygon();
    for (const Point& p : points)
        polygon->AddPoint(p.x, p.y);
    polygon->SetClosed(closed);
    return polygon;
}

// Runs from (10, 0) to (0, 10). The end angle 1.570796327 lies slightly above a true quarter turn,
// so its cosine is a tiny negative number and the expected end point reads "-0.000 35.400". That
// sign is part of the compared text.
GL_Arc* MakeQuarterArc(int32_t closure)
{
    auto* arc = new GL_Arc();
    arc->SetArcCentre(0, 0);
    arc->SetRadiusX(10);
    arc->SetRadiusY(10);
    arc->SetStartAngle(0);
    arc->SetEndAngle(kHalfPi);
    arc->SetDirection(ARCDIR_INCREASING);
    arc->SetClosure(closure);
    return arc;
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ElementCase. Without it a failing case would be reported as a dump of the struct's bytes
// instead of its name.
void PrintTo(const ElementCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElementText : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementText, IsWrittenAsTheDialectSays)
{
    // A new drawing for each case means the object is the first one written, which is why the
    // expected ids are all Object_1.
    Drawing drawing = NewDrawing();
    drawing->Add(GetParam().make());
    EXPECT_EQ(BodyOf(WriteSvgText(drawing.get())), GetParam().text);
}

const ElementCase kElements[] = {
    {"line",
     [] {
         auto* line = new GL_Line();
         line->SetStart(0, 0);
         line->SetEnd(10, 5);
         return line;
     },
     "    <line x1=\"0.000\" y1=\"0.000\" x2=\"35.400\" y2=\"17.700\"  \n" + kStroke + "id=\"Object_1\"   /> \n"},
    {"rectangle",
     [] {
         auto* rectangle = new GL_Rectangle();
         // The outline is written in user units, but pq:corners repeats the corners in
         // millimetres: 1 becomes 3.540 in points and stays 1 there.
         rectangle->SetCorner1(1, 2);
         rectangle->SetCorner2(11, 7);
         return rectangle;
     },
     "    <polygon points=\"3.540 7.080, 38.940 7.080, 38.940 24.780, 3.540 24.780\" " + kStroke +
         "id=\"Object_1\"  fill=\"none\"  pq:rect=\"1\" pq:corners=\"1 2 11 7 0\" /> \n"},
    {"polygon",
     [] {
         GL_Polygon* polygon = MakePolygon({{0, 0}, {10, 0}, {10, 10}}, 1);
         // The top byte of the colour is the opacity: 0x80 is 128, and 128 / 255 gives 0.501961.
         // The remaining bytes are red, green and blue.
         polygon->SetFiller((new GL_Filler())->SetColor(0x80ff0000u));
         return polygon;
     },
     "    <polygon points=\"0.000 0.000, 35.400 0.000, 35.400 35.400 \" " + kStroke +
         "fill=\"rgb(255,0,0)\" fill-opacity=\"0.501961\"   /> \n"},
    {"polyline", [] { return MakePolygon({{0, 0}, {-1, 2}}, 0); },
     "    <polyline points=\"0.000 0.000, -3.540 7.080 \" " + kStroke + " fill=\"none\"   /> \n"},
    {"regular polygon",
     [] {
         // Written twice: first as a pq:regpoly with its centre, segment count and given vertex,
         // then as a plain polygon between the ignore markers. The vertex (20, 10) turned in steps
         // of 90 degrees about (10, 10) gives (10, 20), (0, 10) and (10, 0).
         auto* regPoly = new GL_RegPoly();
         regPoly->SetCentre(10, 10);
         regPoly->AddPoint(20, 10);
         regPoly->SetSegments(4);
         return regPoly;
     },
     "<pq:regpoly x=\"35.400\" y=\"35.400\" pq:segments=\"4\"  points=\"70.800 35.400 \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore />\n"
         "    <polygon points=\"70.800 35.400, 35.400 70.800, 0.000 35.400, 35.400 0.000 \" " +
         kStroke + " fill=\"none\"   /> \n  <pq:ignore_end/>\n"},
    {"bezier",
     [] {
         auto* bezier = new GL_Bezier();
         for (Point p : {Point{0, 0}, Point{0, 10}, Point{10, 10}, Point{10, 0}})
             bezier->AddPoint(p.x, p.y);
         return bezier;
     },
     "    <path d=\"M 0.000 0.000   C   0.000, 35.400  35.400, 35.400,  35.400, 0.000   \" " + kStroke +
         " fill=\"none\"  />\n"},
    {"closed spline",
     [] {
         // The expected handles run parallel to the line between a point's two neighbours and are
         // half the segment long. At the first corner the neighbours are (0, 10) and (10, 0), so
         // the handle points 45 degrees away from the side: 35.4 / 2 * 0.7071 = 12.516 in x and
         // -12.516 in y.
         auto* spline = new GL_Spline();
         for (Point p : {Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10}})
             spline->AddPoint(p.x, p.y);
         spline->SetClosed(1);
         return spline;
     },
     "<pq:spline pq:closed=\"1\"  points=\"0.000 0.000, 35.400 0.000, 35.400 35.400, 0.000 35.400 \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore />\n    <path d=\"\n  M 0.000 0.000 "
         " C   12.516, -12.516  22.884, -12.516,  35.400, 0.000 \n "
         " C   47.916, 12.516  47.916, 22.884,  35.400, 35.400 \n "
         " C   22.884, 47.916  12.516, 47.916,  0.000, 35.400 \n "
         " C   -12.516, 22.884  -12.516, 12.516,  0.000, 0.000 z\n "
         " \" " + kStroke + " fill=\"none\"  />\n  <pq:ignore_end/>\n"},
    {"open three-point spline",
     [] {
         auto* spline = new GL_Spline();
         for (Point p : {Point{0, 0}, Point{10, 0}, Point{20, 0}})
             spline->AddPoint(p.x, p.y);
         return spline;
     },
     // The second segment is built from the far end and written forwards.
     "<pq:spline pq:closed=\"0\"  points=\"0.000 0.000, 35.400 0.000, 70.800 0.000 \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore />\n    <path d=\"\n  M 0.000 0.000 "
         " C   17.700, 0.000  17.700, 0.000,  35.400, 0.000 \n "
         " C   53.100, 0.000  53.100, -0.000,  70.800, 0.000 \n "
         " \" " + kStroke + " fill=\"none\"  />\n  <pq:ignore_end/>\n"},
    {"two-point spline",
     [] {
         // Two points give no curve segment here: the plain path holds just the move to the first
         // point, while the pq:spline element still keeps both points.
         auto* spline = new GL_Spline();
         spline->AddPoint(0, 0);
         spline->AddPoint(1, 1);
         return spline;
     },
     "<pq:spline pq:closed=\"0\"  points=\"0.000 0.000, 3.540 3.540 \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore />\n    <path d=\"\n  M 0.000 0.000  \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore_end/>\n"},
    {"one-point spline",
     [] {
         // With a single point even the path element is dropped, but the pair of ignore markers is
         // still written.
         auto* spline = new GL_Spline();
         spline->AddPoint(1, 1);
         return spline;
     },
     "<pq:spline pq:closed=\"0\"  points=\"3.540 3.540 \" " + kStroke +
         " fill=\"none\"  />\n  <pq:ignore />\n  <pq:ignore_end/>\n"},
    {"circle",
     [] {
         auto* circle = new GL_Circle();
         circle->MoveCentreTo(5, 5);
         circle->SetRadius(2);
         return circle;
     },
     "    <circle  cx=\"17.700\" cy=\"17.700\" r=\"7.080\"\n" + kStroke + " fill=\"none\"   /> \n"},
    {"ellipse",
     [] {
         auto* ellipse = new GL_Ellipse();
         ellipse->MoveCentreTo(5, 5);
         ellipse->SetRadiusX(4);
         ellipse->SetRadiusY(2);
         // A third of a quarter turn is 30 degrees. The expected element swaps the radii and turns
         // 90 degrees further, to 120, which is the same shape: rx is the short radius 2 (7.080)
         // and ry the long radius 4 (14.160).
         ellipse->SetTilt(kHalfPi / 3);
         return ellipse;
     },
     "    <ellipse  transform=\"rotate(120.000,17.700,17.700)\" cx=\"17.700\" cy=\"17.700\" rx=\"7.080\" "
     "ry=\"14.160\"\n" + kStroke + " fill=\"none\"   /> \n"},
    {"open arc", [] { return MakeQuarterArc(ARCCLOSE_OPEN); },
     "    <path d=\"M 35.400 0.000  A 35.400 35.400 90.000 0 1 -0.000 35.400   \" " + kQuarter + kStroke +
         " fill=\"none\"   /> \n"},
    {"chord arc", [] { return MakeQuarterArc(ARCCLOSE_CHORD); },
     "    <path d=\"M 35.400 0.000  A 35.400 35.400 90.000 0 1 -0.000 35.400  z \" " + kQuarter + kStroke +
         " fill=\"none\"   /> \n"},
    {"pie arc", [] { return MakeQuarterArc(ARCCLOSE_PIE); },
     "    <path d=\"M 35.400 0.000  A 35.400 35.400 90.000 0 1 -0.000 35.400  L 0.000 0.000 z \" " + kQuarter +
         kStroke +
         " fill=\"none\"   /> \n"},
    {"decreasing large arc",
     [] {
         GL_Arc* arc = MakeQuarterArc(ARCCLOSE_OPEN);
         // Going the other way between the same angles covers 270 degrees, so the large-arc flag
         // becomes 1 and the sweep flag 0. The pq:arcs numbers stay the same because they do not
         // carry the direction.
         arc->SetDirection(ARCDIR_DECREASING);
         return arc;
     },
     "    <path d=\"M 35.400 0.000  A 35.400 35.400 90.000 1 0 -0.000 35.400   \" " + kQuarter + kStroke +
         " fill=\"none\"   /> \n"},
    {"full-turn arc",
     [] {
         GL_Arc* arc = MakeQuarterArc(ARCCLOSE_OPEN);
         arc->SetEndAngle(kTwoPi);
         return arc;
     },
     // SVG draws nothing for an arc back to its start: two halves instead.
     "    <path d=\"M 35.400 0.000  A 35.400 35.400 90.000 0 1 -35.400 -0.000  "
     "A 35.400 35.400 90.000 0 1 35.400 0.000   \" pq:arcs=\"0 0 10 10 0 0 " + ExactText(kTwoPi) + "\" " +
         kStroke + " fill=\"none\"   /> \n"},
};

INSTANTIATE_TEST_SUITE_P(OneOfEachKind, ElementText, ::testing::ValuesIn(kElements),
                         [](const ::testing::TestParamInfo<ElementCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique in the suite. "two-point spline"
                             // becomes "two_point_spline", so two rows must not differ in
                             // punctuation alone.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// With no points at all, neither the extension elements nor their ignore markers may appear,
// unlike the one-point spline in the table.
TEST(SvgWriter, EmptyFiguresWriteNothing)
{
    Drawing drawing = NewDrawing();
    drawing->Add(new GL_Polygon());
    drawing->Add(new GL_RegPoly());
    drawing->Add(new GL_Spline());
    EXPECT_EQ(BodyOf(WriteSvgText(drawing.get())), "");
}

TEST(SvgWriter, LayersNamesAndMarkersAreEscaped)
{
    Drawing drawing = NewDrawing();
    drawing->GetChild(0)->SetName("Layer \"one\" <&>");
    auto* line = new GL_Line();
    // The tab must come out as a character reference, because an XML reader turns a raw tab inside
    // an attribute value into a space and the name would change on loading.
    line->SetName("a\"b<c\td");
    line->SetFlags(OBJFLAG_NOLIST);
    drawing->Add(line);
    std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(svg.find("<pq:layer pq:name=\"Layer &quot;one&quot; &lt;&amp;&gt;\"  />\n"), std::string::npos);
    EXPECT_NE(svg.find("\npq:name=\"a&quot;b&lt;c&#9;d\" pq:nolist=\"1\" stroke="), std::string::npos);
}

TEST(SvgWriter, StyleAttributesCoverJoinsCapsAndDashes)
{
    Drawing drawing = NewDrawing();
    auto* line = new GL_Line();
    line->SetEnd(1, 0);
    LineStyle style;
    style.width = 1.0;
    style.join = LINEJOIN_FLAT;
    style.cap = LINECAP_ROUND;
    // Opacity 0x40 is 64, and 64 / 255 gives 0.250980; 0x10, 0x20 and 0x30 are 16, 32 and 48.
    style.color = 0x40102030u;
    style.dashes[0] = 2.0;
    style.dashes[1] = 1.0;
    // The zero entry is not written, so only 2 mm and 1 mm reach the dash array, as 7.080 and
    // 3.540.
    style.dashes[2] = 0.0;
    line->SetStyle(style);
    drawing->Add(line);
    std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(svg.find("stroke=\"rgb(16,32,48)\" stroke-opacity=\"0.250980\" stroke-width=\"3.540\"  "
                       "stroke-linejoin=\"bevel\"  stroke-linecap=\"round\" \nstroke-dasharray=\" 7.080 3.540 \" \n"
                       "id=\"Object_1\" "),
              std::string::npos)
        << svg;
}

TEST(SvgWriter, SharpJoinsCarryTheRenderersMiterLimit)
{
    Drawing drawing = NewDrawing();
    auto* line = new GL_Line();
    line->SetEnd(1, 0);
    LineStyle sharpStyle = MakeStyle(1.0, LINEJOIN_SHARP, LINECAP_FLAT, 0xff000000u);
    line->SetStyle(sharpStyle);
    // The sharp line has to be added before the round one, since the last check searches only the
    // text after the sharp line's attributes.
    drawing->Add(line);
    auto* round = new GL_Line();
    round->SetEnd(2, 0);
    LineStyle roundStyle = MakeStyle(1.0, LINEJOIN_ROUND, LINECAP_FLAT, 0xff000000u);
    round->SetStyle(roundStyle);
    drawing->Add(round);
    std::string svg = WriteSvgText(drawing.get());
    const std::string sharp = " stroke-linejoin=\"miter\" stroke-miterlimit=\"100\"  stroke-linecap=\"butt\" ";
    size_t at = svg.find(sharp);
    EXPECT_NE(at, std::string::npos) << svg;
    // Only sharp joins have a miter to limit.
    EXPECT_EQ(svg.find("stroke-miterlimit", at + sharp.size()), std::string::npos) << svg;
}

TEST(SvgWriter, ObjectIdsCountLinesAndRectanglesOnlyAndStartAgainPerFile)
{
    Drawing drawing = NewDrawing();
    drawing->Add(new GL_Line());
    // The polygon stands between the two counted objects to show that it uses up no number: the
    // rectangle after it must still be Object_2.
    drawing->Add(MakePolygon({{0, 0}}, 0));
    drawing->Add(new GL_Rectangle());
    // One saver serves both rounds on purpose. If its counter carried over, the second text would
    // start at Object_3.
    SVGSaver saver;
    for (int round = 0; round < 2; ++round) {
        std::string svg = saver.SaveToText(drawing.get());
        EXPECT_NE(svg.find("id=\"Object_1\""), std::string::npos);
        EXPECT_NE(svg.find("id=\"Object_2\" "), std::string::npos);
        EXPECT_EQ(svg.find("Object_3"), std::string::npos);
    }
}

TEST(SvgWriter, FillDefinitionsAreNumberedInTheOrderOfWriting)
{
    Drawing drawing = NewDrawing();
    std::string picture = SvgDataPath("pixel.png");
    for (int i = 0; i < 2; ++i) {
        auto* rectangle = new GL_Rectangle();
        // The rectangles are 10 and 20 mm wide and the picture is 2 pixels wide, so the expected
        // horizontal scales are 35.4 / 2 = 17.7 and 70.8 / 2 = 35.4. Since the scale depends on
        // the shape, the same picture needs two definitions.
        rectangle->SetCorner2(10.0 * (i + 1), 10.0);
        auto* filler = new GL_PictureFiller();
        filler->Load(picture.c_str());
        rectangle->SetFiller(filler);
        drawing->Add(rectangle);
    }
    GL_Polygon* polygon = MakePolygon({{0, 0}, {1, 0}, {1, 1}}, 1);
    auto* gradient = new GL_GradientFiller();
    ColorStop middle{0x80ff8000u, 0.5};
    // Position 1 lies between the two stops the gradient already has, black at 0 and white at 1,
    // which the expected text below lists around it.
    gradient->InsertStop(1, &middle);
    polygon->SetFiller(gradient);
    drawing->Add(polygon);

    std::string svg = WriteSvgText(drawing.get());
    size_t ref0 = svg.find("style=\"fill:url(#fill_0);\" ");
    size_t ref1 = svg.find("style=\"fill:url(#fill_1);\" ");
    size_t ref2 = svg.find("style=\"fill:url(#fill_2);\" ");
    ASSERT_NE(ref0, std::string::npos);
    ASSERT_NE(ref1, std::string::npos);
    ASSERT_NE(ref2, std::string::npos);
    EXPECT_LT(ref0, ref1);
    EXPECT_LT(ref1, ref2);

    // The path is used here without escaping, so the data folder must be absolute and hold no
    // characters that the writer would escape.
    std::string uri = "file://" + picture;
    std::string definitions = svg.substr(svg.find("<defs>"));
    EXPECT_EQ(definitions,
              "<defs> <pattern id=\"fill_0\" width=\"100%\" height=\"100%\"><image  width=\"2\" height=\"2\" "
              "xlink:href=\"" + uri + "\"  transform=\"scale(17.70000, 17.70000) rotate(0.00000,1,1)  \" />\n"
              "</pattern> </defs>\n"
              "<defs> <pattern id=\"fill_1\" width=\"100%\" height=\"100%\"><image  width=\"2\" height=\"2\" "
              "xlink:href=\"" + uri + "\"  transform=\"scale(35.40000, 17.70000) rotate(0.00000,1,1)  \" />\n"
              "</pattern> </defs>\n"
              "<defs> <linearGradient  id=\"fill_2\" x1=\"0.000000\" y1=\"0.000000\" x2=\"1.000000\" "
              "y2=\"0.000000\">\n"
              "<stop offset=\"0.000000\" stop-color=\"rgb(0,0,0)\" stop-opacity=\"1.000000\" />\n"
              "<stop offset=\"0.500000\" stop-color=\"rgb(255,128,0)\" stop-opacity=\"0.501961\" />\n"
              "<stop offset=\"1.000000\" stop-color=\"rgb(255,255,255)\" stop-opacity=\"1.000000\" />\n"
              "</linearGradient> </defs>\n"
              "</svg>\n");
}

TEST(SvgWriter, ExtensionAndPlainElementEachReferToADefinition)
{
    Drawing drawing = NewDrawing();
    auto* regPoly = new GL_RegPoly();
    regPoly->AddPoint(1, 0);
    // The filler is written out for the pq:regpoly element and again for the plain polygon, and
    // each use takes its own number and definition.
    regPoly->SetFiller(new GL_GradientFiller());
    drawing->Add(regPoly);
    std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(svg.find("fill:url(#fill_0)"), std::string::npos);
    EXPECT_NE(svg.find("fill:url(#fill_1)"), std::string::npos);
    EXPECT_NE(svg.find("id=\"fill_1\""), std::string::npos);
}

TEST(SvgWriter, PictureNamesBecomeEscapedAbsoluteFileUris)
{
    std::string folder = NewTestFolder("uri");
    Drawing drawing = NewDrawing();
    auto* circle = new GL_Circle();
    circle->SetRadius(1);
    auto* filler = new GL_PictureFiller();
    // Only the name is set and nothing is loaded. The space, ampersand and percent sign must each
    // be percent-encoded, the last so that "100%" does not read as the start of an escape.
    filler->SetFileName((folder + "/my pic&100%.png").c_str());
    circle->SetFiller(filler);
    drawing->Add(circle);
    std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(svg.find("xlink:href=\"file://" + folder + "/my%20pic%26100%25.png\""), std::string::npos) << svg;
    // A picture that never loaded has no size and still writes finite numbers.
    EXPECT_NE(svg.find("width=\"0\" height=\"0\""), std::string::npos);
    // Scaling to a picture of size 0 would mean dividing by zero. Both searches cover the whole
    // text, paths included, so the folder and picture names must not contain these letters.
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// Switches the numeric locale to one whose decimal point is a comma: an
// installed one, or one made for the test. False when none can be had.
bool UseDecimalCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A failed setlocale returns null and leaves the current locale as it was, so trying the
        // names in turn has no side effects.
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    std::string folder = NewTestFolder("locale");
    WriteWholeFile(folder + "/comma.src", "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                          "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                          "grouping 3;3\nEND LC_NUMERIC\n");
    std::string command = "localedef -c -i '" + folder + "/comma.src' -f UTF-8 '" + folder +
                          "/comma' >/dev/null 2>&1";
    // system returns the exit code times 256. localedef exits with 1 when it only had warnings and
    // still wrote the locale, so 256 is accepted and larger values are failures.
    if (std::system(command.c_str()) > 256)
        return false;
    // The C library looks up LOCPATH while it loads a locale, so the variable is needed only
    // around the next call. The name "comma" is the folder that localedef has just written.
    setenv("LOCPATH", folder.c_str(), 1);
    bool ok = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

TEST(SvgWriter, NumbersIgnoreTheProcessLocale)
{
    Drawing drawing = NewDrawing();
    drawing->Add(MakePolygon({{0.5, 1.25}, {2, 3}}, 0));
    // The reference text has to be made before the locale is switched.
    std::string expected = WriteSvgText(drawing.get());
    if (!UseDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma can be had";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    std::string written = WriteSvgText(drawing.get());
    Drawing read = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(written.data(), written.size(), read.get(), nullptr);
    std::string rewritten = WriteSvgText(read.get());
    // The probe, both texts and the loading are all finished under the comma locale; only then is
    // it put back, so that the checks and later tests run with a decimal point again.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(probe, "0,5") << "the locale is in force";
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(rewritten, expected) << "reading ignores the locale as well";
}

// ---- saving to a file -----------------------------------------------------------

class SavingToFile : public ::testing::Test {
protected:
    void SetUp() override { folder = NewTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

    // Nothing but the named entries are left in the folder.
    std::string Listing()
    {
        // The list goes beside the folder and not into it, or it would list itself. With -A, names
        // starting with a dot show up too, so a hidden temporary file is noticed.
        std::string command = "ls -A '" + folder + "' > '" + folder + ".list'";
        // The question mark matches no expected listing, so a failed command fails the comparison
        // that uses it.
        if (std::system(command.c_str()) != 0)
            return "?";
        return ReadWholeFile(folder + ".list");
    }

    std::string folder;
};

TEST_F(SavingToFile, WritesTheTextAndReplacesTheOldFile)
{
    std::string path = folder + "/drawing.svg";
    WriteWholeFile(path, "old drawing");
    // The mode is set with chmod, which the process's umask does not alter, and it gives the check
    // below a definite value to compare.
    chmod(path.c_str(), 0640);
    Drawing drawing = NewDrawing(path.c_str());
    SVGSaver saver;
    EXPECT_EQ(saver.Save(drawing.get()), 1);
    EXPECT_EQ(saver.GetError(), "");
    EXPECT_EQ(ReadWholeFile(path), WriteSvgText(drawing.get()));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
    EXPECT_EQ(Listing(), "drawing.svg\n") << "no temporary file is left";
}

TEST_F(SavingToFile, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    // The target is a folder: the new file cannot take its place.
    std::string path = folder + "/taken";
    mkdir(path.c_str(), 0755);
    // The file inside shows afterwards whether the folder was emptied or replaced.
    WriteWholeFile(path + "/inside", "kept");
    Drawing drawing = NewDrawing(path.c_str());
    SVGSaver saver;
    EXPECT_EQ(saver.Save(drawing.get()), 0);
    EXPECT_NE(saver.GetError().find(path), std::string::npos) << saver.GetError();
    EXPECT_EQ(ReadWholeFile(path + "/inside"), "kept");
    EXPECT_EQ(Listing(), "taken\n");
}

TEST_F(SavingToFile, AMissingFolderFails)
{
    Drawing drawing = NewDrawing((folder + "/no/such/folder/drawing.svg").c_str());
    SVGSaver saver;
    EXPECT_EQ(saver.Save(drawing.get()), 0);
    EXPECT_FALSE(saver.GetError().empty());
}

TEST_F(SavingToFile, TargetsThatAreNoOrdinaryFileAreRefusedAndLeftAlone)
{
    // Never a system device: a writer that failed this test would replace it.
    const std::string fifo = folder + "/pipe.svg";
    const std::string device = folder + "/null.svg";
    // Opening a pipe for writing normally waits until someone reads from it, so a saver that
    // opened this path before looking at its type could hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        mode_t kind;
    };
    std::vector<Case> cases = {{fifo, S_IFIFO}};
    std::string expectedListing = "pipe.svg\n";
    // Only a privileged user may make a device node (a copy of the null device).
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        cases.push_back({device, S_IFCHR});
        expectedListing = "null.svg\npipe.svg\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Drawing drawing = NewDrawing();
        SVGSaver saver;
        EXPECT_EQ(saver.SaveTo(drawing.get(), c.path), 0);
        EXPECT_EQ(saver.GetError(), "Could not save \"" + c.path + "\": that name belongs to no ordinary file.");
        struct stat info;
        // lstat looks at the name itself, so the test sees whether the pipe or device node is
        // still there or something else has taken its place.
        ASSERT_EQ(lstat(c.path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
    }
    EXPECT_EQ(Listing(), expectedListing) << "no temporary file is left";
}

TEST_F(SavingToFile, ANameAsLongAsTheFolderAllowsCanBeSaved)
{
    // The usual limit for a file name is 255 bytes. Eight more characters still fit after 247 but
    // not after 248, and 255 leaves no room for an addition, so a temporary name cannot simply be
    // the target's name with a suffix.
    for (size_t length : {200u, 247u, 248u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".svg";
        const std::string path = folder + "/" + name;
        Drawing drawing = NewDrawing();
        SVGSaver saver;
        EXPECT_EQ(saver.SaveTo(drawing.get(), path), 1) << saver.GetError();
        EXPECT_EQ(ReadWholeFile(path), WriteSvgText(drawing.get()));
        EXPECT_EQ(Listing(), name + "\n") << "no temporary file is left";
        // The file is removed so that the next round's listing holds one name again.
        unlink(path.c_str());
    }
}

TEST_F(SavingToFile, SavingThroughALinkReplacesItsTarget)
{
    std::string target = folder + "/real.svg";
    std::string link = folder + "/link.svg";
    WriteWholeFile(target, "old");
    // A relative link target is resolved from the folder of the link, not from the working
    // directory, so the bare name is enough.
    ASSERT_EQ(symlink("real.svg", link.c_str()), 0);
    Drawing drawing = NewDrawing(link.c_str());
    SVGSaver saver;
    EXPECT_EQ(saver.Save(drawing.get()), 1) << saver.GetError();
    struct stat info;
    // stat would follow the link and report the target; lstat shows that the link itself has
    // survived.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadWholeFile(target), WriteSvgText(drawing.get()));
}

} // namespace

namespace {

// A writer that treats every layer as the inside of a path starting at the
// origin, so that the members' path data can be seen on their own.
class InsidePathSaver : public SVGSaver {
public:
    int32_t BeginLayer(GL_Layer*) override
    {
        // A depth above zero makes the objects write bare path data in place of complete elements,
        // and lastPoint is the position they continue from. Both are inherited state and are set
        // here before the layer's objects are written.
        pathDepth = 1;
        lastPoint = Point{0.0, 0.0};
        return 1;
    }
    int32_t BeginConstruction() override { return 1; }
    int32_t EndConstruction() override { return 1; }
};

std::string PathDataOf(GL_Project* project)
{
    InsidePathSaver saver;
    std::string svg = saver.SaveToText(project);
    // Cuts off everything up to the end of the opening svg tag. The 3 counts the closing quote,
    // the bracket and the line break, so this relies on the namespace being the tag's last
    // attribute.
    size_t start = svg.find(std::string(SVGSaver::kNamespaceURI) + "\">\n") + std::strlen(SVGSaver::kNamespaceURI) + 3;
    return svg.substr(start, svg.rfind("</svg>") - start);
}

// The curve ends at (x + 2, y + 1), which the tests use to work out the gap to the next object.
GL_Bezier* BezierFrom(double x, double y)
{
    auto* bezier = new GL_Bezier();
    for (Point p : {Point{x, y}, Point{x + 1, y}, Point{x + 1, y + 1}, Point{x + 2, y + 1}})
        bezier->AddPoint(p.x, p.y);
    return bezier;
}

TEST(SvgWriterPathData, MembersJoinWithoutALineWhereTheyTouch)
{
    Drawing drawing = NewDrawing();
    auto* line = new GL_Line();
    // The line starts at the origin, where the path already stands, so only its end point is
    // written.
    line->SetStart(0, 0);
    line->SetEnd(10, 0);
    drawing->Add(line);
    // This start is 0.009 off in x and in y, about 0.0127 in a straight line, and still needs no
    // joining line. The control points are written from the curve's own coordinates: 11.009 * 3.54
    // = 38.972.
    drawing->Add(BezierFrom(10.009, 0.009));  // within 0.01 mm: no line to it
    // The curve before it ends at (12.009, 1.009), so this one starts 0.020 off in x and 0.009 in
    // y.
    drawing->Add(BezierFrom(12.029, 1.0));    // 0.029 mm away: a line to its start
    EXPECT_EQ(PathDataOf(drawing.get()),
              " L 35.400 0.000  "
              " C   38.972, 0.032  38.972, 3.572,  42.512, 3.572  "
              " L 42.583 3.540   C   46.123, 3.540  46.123, 7.080,  49.663, 7.080  ");
}

TEST(SvgWriterPathData, AfterAnArcABezierFromItsEndNeedsNoLine)
{
    Drawing drawing = NewDrawing();
    // Inside a path the pie closure must not be written: the expected text has no line to the
    // centre and no z, because either would break the outline shared with the objects that follow.
    GL_Arc* arc = MakeQuarterArc(ARCCLOSE_PIE);
    drawing->Add(arc);
    // Taking the end point from the arc itself makes the curve start exactly there. A missing line
    // in the result then shows that the writer moved its last point to the end of the arc.
    Point end = arc->GetEndPoint();
    drawing->Add(BezierFrom(end.x, end.y));
    auto* polygon = new GL_Polygon();
    polygon->AddPoint(1, 1);
    polygon->AddPoint(2, 2);
    drawing->Add(polygon);
    EXPECT_EQ(PathDataOf(drawing.get()),
              " L 35.400 0.000  A 35.400 35.400 90.000 0 1 -0.000 35.400  "
              " C   3.540, 35.400  3.540, 38.940,  7.080, 38.940  "
              " L 3.540 3.540   L 7.080 7.080  ");
}

} // namespace
