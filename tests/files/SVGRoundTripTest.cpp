/*
 * Writes drawings as SVG text, loads that text into an emptied drawing and checks that nothing has
 * changed. The first test compares the rewritten text with the first one, then walks both drawings
 * in step and hands each pair of objects to the style, fill and geometry helpers. The second feeds
 * the output of one cycle into the next to catch slow drift. An ASSERT inside a helper leaves only
 * that helper, so the calling test goes on with its next comparison.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SVGReader.h"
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

// Label text in what is appended to each failure, since the helper runs for many objects and the
// line number alone would not tell which one differed.
void ExpectSameStyle(const LineStyle& a, const LineStyle& b, const std::string& what)
{
    EXPECT_NEAR(a.width, b.width, 1e-9) << what;
    EXPECT_EQ(a.join, b.join) << what;
    EXPECT_EQ(a.cap, b.cap) << what;
    EXPECT_EQ(a.color, b.color) << what;
    // The bound is inclusive because a full dash list still has a closing zero at index
    // kMaxDashes. The comparison comes before the break, so the closing zero of a must be matched
    // in b as well; entries after it are ignored.
    for (int i = 0; i <= LineStyle::kMaxDashes; ++i) {
        EXPECT_NEAR(a.dashes[i], b.dashes[i], 1e-6) << what << " dash " << i;
        if (a.dashes[i] == 0.0)
            break;
    }
}

void ExpectSameFill(GL_Filler* a, GL_Filler* b, const std::string& what)
{
    // Both fillers may be null, which counts as equal; one null alone stops here, before either
    // pointer is used.
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a)
        return;
    // The casts below take the type of a for both fillers, so a mismatch has to end the helper
    // first. Types without a case are compared by type alone.
    ASSERT_EQ(a->GetType(), b->GetType()) << what;
    switch (a->GetType()) {
    case FILLTYPE_SOLID:
        EXPECT_EQ(a->GetColor(), b->GetColor()) << what;
        break;
    case FILLTYPE_PICTURE: {
        auto* pa = static_cast<GL_PictureFiller*>(a);
        auto* pb = static_cast<GL_PictureFiller*>(b);
        EXPECT_STREQ(pa->GetFileName(), pb->GetFileName()) << what;
        EXPECT_EQ(pa->GetWidth(), pb->GetWidth()) << what;
        EXPECT_NEAR(pa->GetAngle(), pb->GetAngle(), 1e-6) << what;
        break;
    }
    case FILLTYPE_GRADIENT: {
        auto* ga = static_cast<GL_GradientFiller*>(a);
        auto* gb = static_cast<GL_GradientFiller*>(b);
        EXPECT_NEAR(ga->GetVector().x1, gb->GetVector().x1, 1e-6) << what;
        EXPECT_NEAR(ga->GetVector().y2, gb->GetVector().y2, 1e-6) << what;
        // Equal counts are needed before the loop, which indexes both gradients with the count of
        // ga.
        ASSERT_EQ(ga->GetStopCount(), gb->GetStopCount()) << what;
        for (int i = 0; i < ga->GetStopCount(); ++i) {
            EXPECT_EQ(ga->GetStop(i).colour, gb->GetStop(i).colour) << what;
            EXPECT_NEAR(ga->GetStop(i).offset, gb->GetStop(i).offset, 1e-6) << what;
        }
        break;
    }
    default:
        break;
    }
}

// The caller must already have checked that both objects have the same type: the switch looks at a
// only and casts b to match. Kinds without a case rest on the two box values.
void ExpectSameGeometry(GL_Object* a, GL_Object* b, const std::string& what)
{
    // Coordinates are written with three decimals at 3.54 units per millimetre, so rounding moves
    // one by at most 0.0005 / 3.54, about 0.00014 mm, well inside this tolerance.
    const double tolerance = 0.001;
    EXPECT_NEAR(a->GetBox().x1, b->GetBox().x1, 0.01) << what;
    EXPECT_NEAR(a->GetBox().y2, b->GetBox().y2, 0.01) << what;
    switch (a->GetType()) {
    case OBJTYPE_RECTANGLE: {
        auto* ra = static_cast<GL_Rectangle*>(a);
        auto* rb = static_cast<GL_Rectangle*>(b);
        EXPECT_EQ(ra->GetAngle(), rb->GetAngle()) << what;
        EXPECT_NEAR(ra->GetCorner2().x, rb->GetCorner2().x, tolerance) << what;
        break;
    }
    case OBJTYPE_POLYGON:
    case OBJTYPE_BEZIER:
    case OBJTYPE_SPLINE: {
        auto* pa = static_cast<GL_Polygon*>(a);
        auto* pb = static_cast<GL_Polygon*>(b);
        ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount()) << what;
        EXPECT_EQ(pa->IsClosed(), pb->IsClosed()) << what;
        for (int i = 0; i < pa->GetPointCount(); ++i) {
            EXPECT_NEAR(pa->GetPoint(i).x, pb->GetPoint(i).x, tolerance) << what;
            EXPECT_NEAR(pa->GetPoint(i).y, pb->GetPoint(i).y, tolerance) << what;
        }
        break;
    }
    case OBJTYPE_REGPOLY: {
        auto* ra = static_cast<GL_RegPoly*>(a);
        auto* rb = static_cast<GL_RegPoly*>(b);
        EXPECT_EQ(ra->GetSegments(), rb->GetSegments()) << what;
        EXPECT_EQ(ra->GetPointCount(), rb->GetPointCount()) << what;
        EXPECT_NEAR(ra->GetCentre().x, rb->GetCentre().x, tolerance) << what;
        break;
    }
    case OBJTYPE_ELLIPSE: {
        auto* ea = static_cast<GL_Ellipse*>(a);
        auto* eb = static_cast<GL_Ellipse*>(b);
        EXPECT_NEAR(ea->GetTilt(), eb->GetTilt(), 1e-5) << what;
        EXPECT_NEAR(ea->GetRadiusX(), eb->GetRadiusX(), tolerance) << what;
        EXPECT_NEAR(ea->GetRadiusY(), eb->GetRadiusY(), tolerance) << what;
        break;
    }
    case OBJTYPE_ARC: {
        auto* aa = static_cast<GL_Arc*>(a);
        auto* ab = static_cast<GL_Arc*>(b);
        EXPECT_EQ(aa->GetDirection(), ab->GetDirection()) << what;
        EXPECT_EQ(aa->GetClosure(), ab->GetClosure()) << what;
        EXPECT_NEAR(aa->GetArcCentre().x, ab->GetArcCentre().x, tolerance) << what;
        EXPECT_NEAR(aa->GetArcCentre().y, ab->GetArcCentre().y, tolerance) << what;
        EXPECT_NEAR(aa->GetRadiusX(), ab->GetRadiusX(), tolerance) << what;
        EXPECT_NEAR(aa->GetStartPoint().x, ab->GetStartPoint().x, tolerance) << what;
        EXPECT_NEAR(aa->GetEndPoint().y, ab->GetEndPoint().y, tolerance) << what;
        break;
    }
    default:
        break;
    }
}

TEST(SvgRoundTrip, EveryKindStyleFillAndLayerComesBackAsItWasWritten)
{
    Drawing original = EveryKindOfObject();
    std::string written = WriteSvgText(original.get());

    Drawing read = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(written.data(), written.size(), read.get(), nullptr);
    ASSERT_TRUE(result.ok) << result.message;
    std::string rewritten = WriteSvgText(read.get());
    // Equal text alone would not show a value that the writer leaves out, so the objects
    // themselves are compared further down.
    EXPECT_EQ(rewritten, written);

    // Dividing the written size by the scale would not pass here: 297 mm is 1051.38 units, cut to
    // 1051, and 1051 / 3.54 is about 296.89.
    EXPECT_NEAR(read->GetPageWidth(), 297.0, 1e-9);
    EXPECT_NEAR(read->GetPageHeight(), 210.0, 1e-9);
    ASSERT_EQ(read->Count(), original->Count());
    for (size_t l = 0; l < original->Count(); ++l) {
        auto* a = static_cast<GL_List*>(original->GetChild(static_cast<int32_t>(l)));
        auto* b = static_cast<GL_List*>(read->GetChild(static_cast<int32_t>(l)));
        EXPECT_STREQ(a->GetName(), b->GetName());
        // Both this count and the layer count are asserted because the loops index the read
        // drawing by the limits of the original.
        ASSERT_EQ(a->Count(), b->Count()) << "layer " << l;
        for (size_t i = 0; i < a->Count(); ++i) {
            GL_Object* oa = a->GetChild(static_cast<int32_t>(i));
            GL_Object* ob = b->GetChild(static_cast<int32_t>(i));
            std::string what = oa->GetName();
            ASSERT_EQ(oa->GetType(), ob->GetType()) << what;
            EXPECT_STREQ(oa->GetName(), ob->GetName());
            ExpectSameStyle(oa->GetStyle(), ob->GetStyle(), what);
            ExpectSameFill(oa->GetFiller(0), ob->GetFiller(0), what);
            ExpectSameGeometry(oa, ob, what);
        }
    }
}

// Each cycle is compared with the first text, not the previous one, so a change of one step per
// cycle cannot slip through.
TEST(SvgRoundTrip, ColoursAndPageStayTheSameOverManyCycles)
{
    Drawing drawing = NewDrawing();
    drawing->SetX2(100.1);
    drawing->SetY2(57.3);
    auto* polygon = new GL_Polygon();
    polygon->AddPoint(0, 0);
    polygon->AddPoint(1, 1);
    // The alpha of 1 is the smallest that is not fully transparent: 1 / 255 is written as 0.003922
    // and has to come back as 1, not 0.
    polygon->SetFiller((new GL_Filler())->SetColor(0x01fe7f80u));
    LineStyle style = MakeStyle(1, LINEJOIN_ROUND, LINECAP_FLAT, 0x80010203u);
    polygon->SetStyle(style);
    drawing->Add(polygon);

    std::string first = WriteSvgText(drawing.get());
    std::string text = first;
    for (int cycle = 0; cycle < 5; ++cycle) {
        Drawing read = EmptiedDrawing();
        ASSERT_TRUE(LoadSvgText(text.data(), text.size(), read.get(), nullptr).ok);
        text = WriteSvgText(read.get());
        ASSERT_EQ(text, first) << "cycle " << cycle;
    }
    // Page sizes are cut, not rounded: 57.3 * 3.54 is 202.842 and gives 202.
    EXPECT_NE(first.find("<svg width=\"354\" height=\"202\""), std::string::npos);
    EXPECT_NE(first.find("fill=\"rgb(254,127,128)\" fill-opacity=\"0.003922\""), std::string::npos);
}

} // namespace
