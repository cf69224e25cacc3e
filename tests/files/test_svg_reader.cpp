/*
 * Feeds short hand-written SVG texts to LoadSvgText, and a few paths to LoadSvg, then checks the
 * tree of layers and objects that ends up in a drawing. The fixture wraps a body in a complete
 * document, loads it into its own emptied drawing and finds objects by their position in the first
 * layer. Coordinates without a unit count as 3.54 to the millimetre, so 35.4 in a text is expected
 * as 10 in the model. Colours are compared as 32-bit values with the opacity in the top byte.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/Geometry.h"
#include "model/PageFormat.h"

namespace {

std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<svg width=\"743\" height=\"1051\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:pq=\"http://penumbrix.org/namespace/pq\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">\n" +
           body + "\n</svg>\n";
}

class Reading : public ::testing::Test {
protected:
    // Loads into the fixture's drawing, so a second call within one test would add to what the
    // first one left there. Without baseDir the reader is given no folder for relative picture
    // names.
    SvgLoadResult Read(const std::string& body, const char* baseDir = nullptr)
    {
        std::string text = Document(body);
        return LoadSvgText(text.data(), text.size(), drawing.get(), baseDir);
    }

    // The cast is unchecked: it relies on the drawing's direct children being layers. A null child
    // stays null through it, and Object tests for that before going on.
    GL_Layer* Layer(int index) { return static_cast<GL_Layer*>(drawing->GetChild(index)); }

    // Object i of the first layer.
    GL_Object* Object(int index) { return Layer(0) ? Layer(0)->GetChild(index) : nullptr; }

    template <typename T>
    T* ObjectAs(int index, int32_t type)
    {
        // Uses EXPECT and returns null, because the fatal ASSERT macros compile only in functions
        // returning void. Callers therefore need their own ASSERT on the pointer before using it.
        // The type is compared before the cast, so a wrong kind of object gives a failure and not
        // a bad pointer.
        GL_Object* object = Object(index);
        EXPECT_NE(object, nullptr) << "object " << index;
        if (!object)
            return nullptr;
        EXPECT_EQ(object->GetType(), type) << "object " << index;
        return object->GetType() == type ? static_cast<T*>(object) : nullptr;
    }

    // Googletest builds a new fixture object for each test, so every test starts with a drawing of
    // its own.
    Drawing drawing = EmptiedDrawing();
};

// The layer's stroke width is given in millimetres and is expected unscaled as 2.0. The line in
// the first layer sits one plain group deeper, yet the layer must count one member, and that
// member is the line itself.
TEST_F(Reading, InkscapeLayersBecomeNamedLayersAndPlainGroupsAddNothing)
{
    SvgLoadResult result = Read(
        "<g inkscape:groupmode=\"layer\" inkscape:label=\"Back\" style=\"stroke-width:2mm\">"
        "  <g><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></g>"
        "</g>"
        "<g inkscape:groupmode=\"layer\" inkscape:label=\"Front\"><line x1=\"0\" y1=\"0\" x2=\"2\" y2=\"2\"/></g>");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(drawing->Count(), 2u) << "the bare default layer gives way to the file's layers";
    EXPECT_STREQ(Layer(0)->GetName(), "Back");
    EXPECT_STREQ(Layer(1)->GetName(), "Front");
    EXPECT_NEAR(Layer(0)->GetStyle().width, 2.0, 1e-12);
    EXPECT_EQ(Layer(0)->Count(), 1u) << "the member of a plain group lands in the layer";
    EXPECT_EQ(Layer(1)->Count(), 1u);
}

// A pq:layer is an empty element, not a container: the elements that follow it belong to it until
// the next one comes. The line's end at 35.4 becomes 35.4 / 3.54 = 10. A layer without a name gets
// an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
TEST_F(Reading, TheProgramsLayersKeepTheirOrderAndObjects)
{
    ASSERT_TRUE(Read("<pq:layer pq:name=\"one\" />"
                     "<line x1=\"0\" y1=\"0\" x2=\"35.4\" y2=\"0\"/>"
                     "<pq:layer />"
                     "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"35.4\"/>")
                    .ok);
    ASSERT_EQ(drawing->Count(), 2u);
    EXPECT_STREQ(Layer(0)->GetName(), "one");
    EXPECT_STREQ(Layer(1)->GetName(), "");
    GL_Line* line = ObjectAs<GL_Line>(0, OBJTYPE_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetEnd().x, 10.0, 1e-12);
    EXPECT_EQ(Layer(1)->Count(), 1u);
}

// The 743 by 1051 of Document is A4 cut to whole units: 210 * 3.54 = 743.4 and 297 * 3.54 =
// 1051.38. The format must still be recognised, although the box keeps the width actually read,
// 743 / 3.54 = 209.887. Sizes with a mm suffix skip the scaling.
TEST_F(Reading, ThePageSizeComesFromTheSvgElement)
{
    ASSERT_TRUE(Read("").ok);
    EXPECT_EQ(drawing->GetPageFormat().GetFormat(), PAGESIZE_A4);
    EXPECT_EQ(drawing->GetPageFormat().GetLandscape(), 0);
    EXPECT_NEAR(drawing->GetBox().x2, 209.887, 0.001);

    Drawing other = EmptiedDrawing();
    std::string text = "<svg width=\"100mm\" height=\"80mm\"></svg>";
    ASSERT_TRUE(LoadSvgText(text.data(), text.size(), other.get(), nullptr).ok);
    EXPECT_NEAR(other->GetPageWidth(), 100.0, 1e-9);
    EXPECT_NEAR(other->GetPageHeight(), 80.0, 1e-9);
}

// Four lines cover no stroke, all defaults, all attributes set, and a dash list of odd length.
// Dash lengths are divided by the stroke width, so they depend on both attributes having been
// read.
TEST_F(Reading, StrokeAttributes)
{
    ASSERT_TRUE(Read("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke=\"none\" stroke-opacity=\"1\"/>"
                     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke=\"rgb(10,20,30)\" stroke-opacity=\"0.501961\" "
                     "stroke-width=\"3.540\" stroke-linejoin=\"bevel\" stroke-linecap=\"round\" "
                     "stroke-dasharray=\" 7.080 3.540 \"/>"
                     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke-width=\"7.08\" stroke-dasharray=\"7.08 14.16 21.24\"/>")
                    .ok);
    ASSERT_EQ(Layer(0)->Count(), 4u);
    LineStyle none = Object(0)->GetStyle();
    // The element also says stroke-opacity 1, which must not make the missing stroke visible
    // again: the top byte of the colour stays 0.
    EXPECT_EQ(none.color >> 24, 0u) << "no stroke is an invisible one";

    LineStyle plain = Object(1)->GetStyle();
    EXPECT_EQ(plain.color, 0xff000000u);
    EXPECT_EQ(plain.width, 0.5);
    EXPECT_EQ(plain.join, LINEJOIN_SHARP);
    EXPECT_EQ(plain.cap, LINECAP_FLAT);
    EXPECT_EQ(plain.dashes[0], 0.0);

    LineStyle styled = Object(2)->GetStyle();
    // The opacity 0.501961 times 255 is 128, hence 0x80 in front; 10, 20 and 30 are 0a, 14 and 1e
    // in hexadecimal.
    EXPECT_EQ(styled.color, 0x800a141eu);
    EXPECT_NEAR(styled.width, 1.0, 1e-12);
    EXPECT_EQ(styled.join, LINEJOIN_FLAT);
    EXPECT_EQ(styled.cap, LINECAP_ROUND);
    EXPECT_EQ(styled.dashCount, 2);
    EXPECT_NEAR(styled.dashes[0], 2.0, 1e-12);
    EXPECT_NEAR(styled.dashes[1], 1.0, 1e-12);
    EXPECT_EQ(styled.dashes[2], 0.0);

    LineStyle odd = Object(3)->GetStyle();
    // Dashes come in pairs of line and gap, so of three lengths two remain: 7.08 / 7.08 = 1 and
    // 14.16 / 7.08 = 2.
    EXPECT_EQ(odd.dashCount, 2) << "the third length is dropped";
    EXPECT_NEAR(odd.dashes[0], 1.0, 1e-12) << "lengths are kept in line widths";
    EXPECT_NEAR(odd.dashes[1], 2.0, 1e-12);
}

TEST_F(Reading, FillAttributes)
{
    ASSERT_TRUE(Read("<circle cx=\"0\" cy=\"0\" r=\"1\" fill=\"none\"/>"
                     "<circle cx=\"0\" cy=\"0\" r=\"1\" fill=\"red\"/>"
                     "<circle cx=\"0\" cy=\"0\" r=\"1\" fill=\"#ff8000\" fill-opacity=\"1.000000\"/>"
                     "<circle cx=\"0\" cy=\"0\" r=\"1\" fill=\"rgb(1,2,3)\" fill-opacity=\"0.2\"/>")
                    .ok);
    EXPECT_EQ(Object(0)->GetFiller(0), nullptr);
    EXPECT_EQ(Object(1)->GetFiller(0), nullptr) << "colour names are not read";
    ASSERT_NE(Object(2)->GetFiller(0), nullptr);
    EXPECT_EQ(Object(2)->GetFiller(0)->GetType(), FILLTYPE_SOLID);
    EXPECT_EQ(Object(2)->GetFiller(0)->GetColor(), 0xffff8000u);
    EXPECT_EQ(Object(3)->GetFiller(0)->GetColor(), 0x33010203u);
}

// Other programs give a fill as an attribute or in the style, as a colour
// or as a reference to a definition; every kind of shape takes each.
TEST_F(Reading, EveryShapeTakesItsFillFromTheAttributeOrTheStyle)
{
    // Each row is an element cut in two where its fill goes, so every shape can be joined with
    // every form of fill below. The blank at the end of each first half separates the inserted
    // attribute from the one before it.
    const struct {
        const char* kind;
        std::string before, after; // the element around its fill
    } shapes[] = {
        {"rect", "<rect x=\"1\" y=\"1\" width=\"10\" height=\"10\" ", "/>"},
        {"circle", "<circle cx=\"5\" cy=\"5\" r=\"3\" ", "/>"},
        {"ellipse", "<ellipse cx=\"5\" cy=\"5\" rx=\"3\" ry=\"2\" ", "/>"},
        {"polygon", "<polygon points=\"0 0, 10 0, 10 10\" ", "/>"},
        {"polyline", "<polyline points=\"0 0, 10 0, 10 10\" ", "/>"},
        {"path", "<path d=\"M 0 0 L 10 0 L 10 10 z\" ", "/>"},
        {"regular polygon", "<pq:regpoly x=\"0\" y=\"0\" pq:segments=\"5\" points=\"10 0\" ", "/>"},
        {"spline", "<pq:spline pq:closed=\"1\" points=\"0 0, 10 0, 10 10\" ", "/>"},
        {"group", "<g ", "><circle cx=\"5\" cy=\"5\" r=\"3\"/></g>"},
    };
    // The last form puts another property and a blank in front of the reference, so the style has
    // to be split at its semicolons and trimmed to be understood.
    const struct {
        const char* form;
        const char* fill;
        int32_t type;
    } fills[] = {
        {"solid attribute", "fill=\"#102030\" fill-opacity=\"0.5\"", FILLTYPE_SOLID},
        {"solid style", "style=\"fill:#102030;fill-opacity:0.5\"", FILLTYPE_SOLID},
        {"reference attribute", "fill=\"url(#g)\"", FILLTYPE_GRADIENT},
        {"reference style", "style=\"stroke-width:1; fill: url(#g)\"", FILLTYPE_GRADIENT},
    };
    // Nine shapes times four forms give 36 documents, each loaded into a fresh drawing so that the
    // object under test is the first child of the first layer. The trace names the pair, as the
    // assertions below look alike for all of them.
    for (const auto& shape : shapes) {
        for (const auto& fill : fills) {
            SCOPED_TRACE(std::string(shape.kind) + ", " + fill.form);
            Drawing read = EmptiedDrawing();
            const std::string text = Document("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" "
                                              "y2=\"0\"/></defs>" + shape.before + fill.fill + shape.after);
            ASSERT_TRUE(LoadSvgText(text.data(), text.size(), read.get(), nullptr).ok);
            GL_Object* object = static_cast<GL_List*>(read->GetChild(0))->GetChild(0);
            ASSERT_NE(object, nullptr);
            GL_Filler* filler = object->GetFiller(0);
            ASSERT_NE(filler, nullptr);
            EXPECT_EQ(filler->GetType(), fill.type);
            if (fill.type == FILLTYPE_SOLID) {
                // An opacity of 0.5 gives 127.5, which has to be rounded up to 128 = 0x80 and not
                // cut to 0x7f.
                EXPECT_EQ(filler->GetColor(), 0x80102030u);
            }
        }
    }
}

// As in CSS, the style's fill wins over the attribute; a colour attribute
// stays as the fill of a reference that names nothing.
TEST_F(Reading, TheStylesFillWinsOverTheAttribute)
{
    ASSERT_TRUE(Read("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></defs>"
                     "<rect width=\"10\" height=\"10\" fill=\"#ff0000\" style=\"fill:#00ff00\"/>"
                     "<rect width=\"10\" height=\"10\" fill=\"url(#g)\" style=\"fill:none\"/>"
                     "<rect width=\"10\" height=\"10\" fill=\"url(#g)\" style=\"fill:#0000ff\"/>"
                     "<rect width=\"10\" height=\"10\" fill=\"#ff0000\" style=\"fill:url(#missing)\"/>"
                     "<rect width=\"10\" height=\"10\" fill=\"#ff0000\" fill-opacity=\"0\" style=\"fill-opacity:1\"/>")
                    .ok);
    // One entry per rectangle in the order of the text; 0 stands for no filler at all. In the
    // fourth the style names a missing definition, so the red attribute remains. In the last the
    // style's opacity of 1 replaces the attribute's 0, which would otherwise give 0x00ff0000.
    const uint32_t expected[] = {0xff00ff00u, 0, 0xff0000ffu, 0xffff0000u, 0xffff0000u};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A missing object also gives a null filler here, so the second entry alone would not
        // notice that its rectangle was lost.
        GL_Filler* filler = Object(i) ? Object(i)->GetFiller(0) : nullptr;
        if (!expected[i]) {
            EXPECT_EQ(filler, nullptr);
            continue;
        }
        ASSERT_NE(filler, nullptr);
        EXPECT_EQ(filler->GetType(), FILLTYPE_SOLID);
        EXPECT_EQ(filler->GetColor(), expected[i]);
    }
}

// The second corner is the first plus the size, 5 + 10 = 15 and 1 + 4 = 5, so it can be worked out
// only when all four attributes are known. A reader that acted on each attribute as it came would
// fail on the first rectangle.
TEST_F(Reading, RectanglesDoNotDependOnAttributeOrder)
{
    ASSERT_TRUE(Read("<rect width=\"10mm\" height=\"4mm\" x=\"5mm\" y=\"1mm\"/>"
                     "<rect x=\"5mm\" y=\"1mm\" width=\"10mm\" height=\"4mm\" style=\"stroke:#00ff00;stroke-width:1mm\"/>")
                    .ok);
    for (int i = 0; i < 2; ++i) {
        GL_Rectangle* rectangle = ObjectAs<GL_Rectangle>(i, OBJTYPE_RECTANGLE);
        ASSERT_NE(rectangle, nullptr);
        EXPECT_NEAR(rectangle->GetCorner1().x, 5.0, 1e-12);
        EXPECT_NEAR(rectangle->GetCorner1().y, 1.0, 1e-12);
        EXPECT_NEAR(rectangle->GetCorner2().x, 15.0, 1e-12);
        EXPECT_NEAR(rectangle->GetCorner2().y, 5.0, 1e-12);
        EXPECT_EQ(rectangle->GetAngle(), 0.0);
    }
    EXPECT_EQ(Object(1)->GetStyle().color, 0xff00ff00u);
    EXPECT_NEAR(Object(1)->GetStyle().width, 1.0, 1e-12);
}

// A polygon marked pq:rect turns into a rectangle whose angle comes from its first edge. The first
// two are the same 10 by 5 rectangle started from opposite corners, the third stands on a corner,
// and the last two must stay polygons: one lacks the mark, the other a fourth point.
TEST_F(Reading, RectanglesWrittenAsPolygonsKeepTheirAngle)
{
    ASSERT_TRUE(Read("<polygon points=\"0 0, 35.4 0, 35.4 17.7, 0 17.7\" pq:rect=\"1\"/>"
                     "<polygon points=\"35.4 17.7, 0 17.7, 0 0, 35.4 0\" pq:rect=\"1\"/>"
                     "<polygon points=\"0 0, 17.7 17.7, 35.4 0, 17.7 -17.7\" pq:rect=\"1\"/>"
                     "<polygon points=\"0 0, 35.4 0, 35.4 17.7, 0 17.7\"/>"
                     "<polygon points=\"0 0, 35.4 0, 35.4 17.7\" pq:rect=\"1\"/>")
                    .ok);
    GL_Rectangle* forwards = ObjectAs<GL_Rectangle>(0, OBJTYPE_RECTANGLE);
    GL_Rectangle* backwards = ObjectAs<GL_Rectangle>(1, OBJTYPE_RECTANGLE);
    GL_Rectangle* turned = ObjectAs<GL_Rectangle>(2, OBJTYPE_RECTANGLE);
    ASSERT_TRUE(forwards && backwards && turned);
    EXPECT_EQ(forwards->GetAngle(), 0.0);
    EXPECT_EQ(backwards->GetAngle(), 0.0) << "an unrotated rectangle drawn leftwards is not turned by pi";
    // The first point of the text stays the first corner, 35.4 / 3.54 = 10, even though the angle
    // is brought back to 0.
    EXPECT_NEAR(backwards->GetCorner1().x, 10.0, 1e-12);
    // The first edge runs from (0, 0) to (17.7, 17.7), an eighth of a turn. The fourth point, at
    // -17.7, puts the top of the box at -5.
    EXPECT_NEAR(turned->GetAngle(), kPi / 4, 1e-9);
    EXPECT_NEAR(turned->GetBox().y1, -5.0, 1e-9);
    EXPECT_EQ(Object(3)->GetType(), OBJTYPE_POLYGON);
    EXPECT_EQ(Object(4)->GetType(), OBJTYPE_POLYGON) << "three points make no rectangle";
}

// The model's radii are swapped against the file's: rx 7.08 comes back as radius Y = 2 and ry
// 14.16 as radius X = 4. To make up for this the tilt is a quarter turn less than the rotation, so
// 90 degrees give 0 and no transform gives minus half pi.
TEST_F(Reading, EllipsesTakeTheirTiltFromTheirOwnTransform)
{
    ASSERT_TRUE(Read("<ellipse transform=\"rotate(90,17.7,17.7)\" cx=\"17.7\" cy=\"17.7\" rx=\"7.08\" ry=\"14.16\"/>"
                     "<ellipse cx=\"0\" cy=\"0\" rx=\"7.08\" ry=\"14.16\"/>")
                    .ok);
    GL_Ellipse* turned = ObjectAs<GL_Ellipse>(0, OBJTYPE_ELLIPSE);
    GL_Ellipse* plain = ObjectAs<GL_Ellipse>(1, OBJTYPE_ELLIPSE);
    ASSERT_TRUE(turned && plain);
    EXPECT_NEAR(turned->GetTilt(), 0.0, 1e-12);
    EXPECT_NEAR(turned->GetRadiusY(), 2.0, 1e-12);
    EXPECT_NEAR(turned->GetRadiusX(), 4.0, 1e-12);
    EXPECT_NEAR(turned->GetCentre().x, 5.0, 1e-12);
    EXPECT_NEAR(plain->GetTilt(), -kHalfPi, 1e-9);
}

// Blocks nest, so the first end closes just the inner one and the third circle is still skipped.
// The two ends at the start must not be counted in advance, or the following pq:ignore would not
// take effect and circles would get through.
TEST_F(Reading, IgnoreBlocksAreSkippedAndStrayEndsCloseNothing)
{
    ASSERT_TRUE(Read("<pq:ignore_end/><pq:ignore_end/>"
                     "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                     "<pq:ignore/><circle cx=\"0\" cy=\"0\" r=\"1\"/><pq:ignore/><circle cx=\"0\" cy=\"0\" r=\"1\"/>"
                     "<pq:ignore_end/><circle cx=\"0\" cy=\"0\" r=\"1\"/><pq:ignore_end/>"
                     "<line x1=\"0\" y1=\"0\" x2=\"2\" y2=\"2\"/>")
                    .ok);
    ASSERT_EQ(Layer(0)->Count(), 2u);
    EXPECT_EQ(Object(0)->GetType(), OBJTYPE_LINE);
    EXPECT_EQ(Object(1)->GetType(), OBJTYPE_LINE);
}

// An incomplete element is left out without making the load fail: here a line lacks y2, a circle
// its radius and an ellipse its ry. The empty use, defs and pq:construct elements must add nothing
// either.
TEST_F(Reading, ElementsWithoutTheirNeededAttributesAreSkipped)
{
    ASSERT_TRUE(Read("<line x1=\"0\" y1=\"0\" x2=\"1\"/><circle cx=\"0\" cy=\"0\"/><ellipse cx=\"0\" cy=\"0\" rx=\"1\"/>"
                     "<polygon/><polyline/><path/><pq:regpoly x=\"0\" y=\"0\" points=\"1 1\"/>"
                     "<pq:spline points=\"1 1\"/><pq:hline x=\"1\" y=\"2\" ang=\"3\"/>"
                     "<text x=\"1\" y=\"1\" font-size=\"8px\">hallo</text>"
                     "<use/><defs/><pq:construct/>")
                    .ok);
    EXPECT_EQ(Layer(0)->Count(), 0u);
}

// The polygon names the gradient before it is defined, so references can be resolved only once the
// whole text has been read. Stops stand before, inside and after the gradient to show that just
// the inner one counts.
TEST_F(Reading, GradientsAndTheirStops)
{
    ASSERT_TRUE(Read("<stop offset=\"0.5\" stop-color=\"#ff0000\"/>"
                     "<polygon points=\"0 0, 1 0, 1 1\" style=\"fill:url(#g);\"/>"
                     "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0.5\" x2=\"1\" y2=\"0.5\">"
                     "<stop offset=\"0.25\" stop-color=\"rgb(255,0,0)\" stop-opacity=\"0.501961\"/>"
                     "</linearGradient></defs>"
                     "<stop offset=\"0.75\" stop-color=\"#00ff00\"/>")
                    .ok);
    GL_Filler* filler = Object(0)->GetFiller(0);
    ASSERT_NE(filler, nullptr);
    ASSERT_EQ(filler->GetType(), FILLTYPE_GRADIENT);
    auto* gradient = static_cast<GL_GradientFiller*>(filler);
    EXPECT_EQ(gradient->GetVector().y1, 0.5);
    ASSERT_EQ(gradient->GetStopCount(), 2) << "stops outside a gradient are ignored";
    // The stop read from the file replaces the first of the two that a new gradient already has,
    // instead of being added as a third.
    EXPECT_EQ(gradient->GetStop(0).colour, 0x80ff0000u);
    EXPECT_EQ(gradient->GetStop(0).offset, 0.25);
    EXPECT_EQ(gradient->GetStop(1).colour, 0xffffffffu) << "the constructor's second stop stays";
}

// Fillers must be separate objects, because changing or removing the fill of one shape would
// otherwise reach the other. The first polygon also shows that a reference in the style beats a
// colour attribute when its id exists.
TEST_F(Reading, OneDefinitionReferredToTwiceGivesEachObjectItsOwnFiller)
{
    ASSERT_TRUE(Read("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></defs>"
                     "<polygon points=\"0 0, 1 0, 1 1\" fill=\"#010203\" style=\"fill:url(#g)\"/>"
                     "<polygon points=\"0 0, 1 0, 1 1\" style=\"fill:url(#g)\"/>"
                     "<polygon points=\"0 0, 1 0, 1 1\" fill=\"#010203\" style=\"fill:url(#other)\"/>")
                    .ok);
    GL_Filler* first = Object(0)->GetFiller(0);
    GL_Filler* second = Object(1)->GetFiller(0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetType(), FILLTYPE_GRADIENT);
    EXPECT_EQ(second->GetType(), FILLTYPE_GRADIENT);
    ASSERT_NE(Object(2)->GetFiller(0), nullptr);
    EXPECT_EQ(Object(2)->GetFiller(0)->GetType(), FILLTYPE_SOLID) << "an unknown id keeps the parsed fill";
}

// Definitions last for one load. The second text asks for an id that just the first one defined,
// so its polygon, which has no colour to fall back on, must end up without a filler.
TEST_F(Reading, ASecondLoadResolvesOnlyItsOwnReferences)
{
    ASSERT_TRUE(Read("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></defs>").ok);
    Drawing second = EmptiedDrawing();
    std::string text = Document("<polygon points=\"0 0, 1 0, 1 1\" style=\"fill:url(#g)\"/>");
    ASSERT_TRUE(LoadSvgText(text.data(), text.size(), second.get(), nullptr).ok);
    GL_Object* polygon = static_cast<GL_List*>(second->GetChild(0))->GetChild(0);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetFiller(0), nullptr);
}

TEST_F(Reading, PictureReferencesInEveryForm)
{
    std::string data = std::string(PENUMBRIX_TEST_DATA) + "/svg";
    std::string picture = data + "/pixel.png";
    std::string body;
    // The position in this list decides what is expected below: the first five and number 8 give a
    // picture filler, the others none. Rows added or moved need the index tests in the second loop
    // changed with them.
    const std::string references[] = {
        "file://" + picture,                                  // what the program writes
        "file://localhost" + picture,
        "///" + picture,                                      // what older versions wrote
        "pixel.png",                                          // relative to the drawing's folder
        "file:pixel.png",
        "data:image/png;base64,iVBORw0KGgo=",                 // no file
        "http://example.invalid/pixel.png",
        "file://otherhost/pixel.png",
        data,                                                 // a folder, not a picture
        "file://" + picture + "%00.svg",                      // an encoded NUL names no file
        "pixel.png%00x",
    };
    for (size_t i = 0; i < std::size(references); ++i) {
        std::string id = "p" + std::to_string(i);
        body += "<circle cx=\"0\" cy=\"0\" r=\"1\" style=\"fill:url(#" + id + ")\"/>";
        // The rotation stands after a scale in the transform list and must be found there; its 90
        // degrees come back as half pi.
        body += "<pattern id=\"" + id + "\"><image xlink:href=\"" + references[i] +
                "\" transform=\"scale(1,1) rotate(90,1,1)\"/></pattern>";
    }
    // The folder passed as baseDir is what makes the two relative forms, numbers 3 and 4,
    // findable.
    ASSERT_TRUE(Read(body, data.c_str()).ok);
    for (size_t i = 0; i < std::size(references); ++i) {
        GL_Filler* filler = Object(static_cast<int>(i))->GetFiller(0);
        bool names = i < 5 || i == 8;
        if (!names) {
            EXPECT_EQ(filler, nullptr) << references[i];
            continue;
        }
        ASSERT_NE(filler, nullptr) << references[i];
        ASSERT_EQ(filler->GetType(), FILLTYPE_PICTURE);
        auto* pictureFiller = static_cast<GL_PictureFiller*>(filler);
        EXPECT_NEAR(pictureFiller->GetAngle(), kHalfPi, 1e-9);
        // The folder's path is well formed, so a filler is made, but it holds no pixels and its
        // width stays 0.
        if (i == 8) {
            EXPECT_EQ(pictureFiller->GetWidth(), 0u) << "only regular files are loaded";
            continue;
        }
        EXPECT_EQ(pictureFiller->GetWidth(), 2u) << references[i];
        std::string name = pictureFiller->GetFileName();
        EXPECT_NE(name.find("pixel.png"), std::string::npos);
        // Absolute forms must come back as exactly the plain path, without scheme or host. For the
        // relative ones the test asks just that the file's own name is in it.
        if (i != 3 && i != 4) {
            EXPECT_EQ(name, picture) << references[i];
        }
    }
}

// The pattern is already closed when the image comes, but its id is still the last one seen, so
// the picture is stored under "first" and the circle finds it.
TEST_F(Reading, AnImageOutsideAPatternIsDefinedUnderTheLastId)
{
    std::string picture = std::string(PENUMBRIX_TEST_DATA) + "/svg/pixel.png";
    ASSERT_TRUE(Read("<pattern id=\"first\"/><image xlink:href=\"file://" + picture + "\"/>"
                     "<circle cx=\"0\" cy=\"0\" r=\"1\" style=\"fill:url(#first)\"/>")
                    .ok);
    ASSERT_NE(Object(0)->GetFiller(0), nullptr);
    EXPECT_EQ(Object(0)->GetFiller(0)->GetType(), FILLTYPE_PICTURE);
}

TEST_F(Reading, ParseErrorsAreReportedAndKeepWhatWasRead)
{
    std::string text = "<svg>\n<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>\n<polygon points=\"0 0, 1 1, 2 0\" "
                       "style=\"fill:url(#g)\"/>\n<circle cx=\"0\" cy=\"0\" r=\"1\">\n"
                       "<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>\n</svg>\n";
    ::testing::internal::CaptureStderr();
    SvgLoadResult result = LoadSvgText(text.data(), text.size(), drawing.get(), nullptr);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorLine, 6u);
    EXPECT_EQ(result.message, "Parse error at line 6:\nmismatched tag");
    // The same message goes to the error stream with a line break added; the capture checks that
    // and keeps it out of the test's output.
    EXPECT_EQ(printed, "Parse error at line 6:\nmismatched tag\n");
    ASSERT_EQ(Layer(0)->Count(), 3u);
    ASSERT_NE(Object(1)->GetFiller(0), nullptr) << "fill references are resolved after an error too";
    EXPECT_EQ(Object(1)->GetFiller(0)->GetType(), FILLTYPE_GRADIENT);
}

TEST_F(Reading, FilesThatCannotBeReadGiveAMessage)
{
    SvgLoadResult missing = LoadSvg("/no/such/drawing.svg", drawing.get());
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("/no/such/drawing.svg"), std::string::npos);

    std::string folder = NewTestFolder("unreadable");
    std::string empty = folder + "/empty.svg";
    WriteWholeFile(empty, "");
    ::testing::internal::CaptureStderr();
    SvgLoadResult nothing = LoadSvg(empty.c_str(), drawing.get());
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(nothing.ok);
    EXPECT_NE(nothing.message.find("Parse error at line 1"), std::string::npos);

    SvgLoadResult folderRead = LoadSvg(folder.c_str(), drawing.get());
    EXPECT_FALSE(folderRead.ok);
    EXPECT_EQ(folderRead.message, "\"" + folder + "\" is a folder, not a drawing.");
}

// Opening a pipe for reading normally blocks until someone opens it for writing, so the reader has
// to look at the kind of file first. The thread is there to turn a hang into a failed assertion.
TEST_F(Reading, APipeIsRefusedWithoutWaitingForAWriter)
{
    const std::string fifo = NewTestFolder("pipe") + "/drawing.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Should the reader wait for a writer, this one comes along and lets
    // the test end.
    std::atomic<bool> done{false};
    // With O_NONBLOCK, opening a pipe for writing fails at once while nobody has it open for
    // reading, so the loop tries again every 10 ms. Once it succeeds, the immediate close gives a
    // waiting reader the end of the file.
    std::thread writer([&] {
        while (!done) {
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    ::testing::internal::CaptureStderr();
    SvgLoadResult result = LoadSvg(fifo.c_str(), drawing.get());
    ::testing::internal::GetCapturedStderr();
    // Set before the join: when no reader ever opens the pipe, this flag is the thread's way out
    // of its loop, and joining first would wait for ever.
    done = true;
    writer.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "\"" + fifo + "\" is not a file.");
}

// The tab is written as a character reference because XML turns a literal tab inside an attribute
// into a blank.
TEST_F(Reading, NamesComeBackUnchanged)
{
    ASSERT_TRUE(Read("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" pq:name=\"a&quot;b&lt;c&amp;d&gt;&#9;e\"/>").ok);
    EXPECT_STREQ(Object(0)->GetName(), "a\"b<c&d>\te");
}

} // namespace
