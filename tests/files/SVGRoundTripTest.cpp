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

LineStyle Style(double width, int32_t join, int32_t cap, uint32_t colour, std::initializer_list<double> dashes = {})
{
    LineStyle style;
    style.width = width;
    style.join = join;
    style.cap = cap;
    style.color = colour;
    int i = 0;
    for (double d : dashes)
        style.dashes[i++] = d;
    style.dashes[i] = 0.0;
    return style;
}

GL_Filler* Solid(uint32_t colour)
{
    return (new GL_Filler())->SetColor(colour);
}

GL_Filler* Picture()
{
    auto* filler = new GL_PictureFiller();
    filler->Load(SvgDataPath("pixel.png"));
    filler->SetAngle(0.25);
    return filler;
}

GL_Filler* Gradient()
{
    auto* gradient = new GL_GradientFiller();
    gradient->SetAngle(0.75);
    ColorStop middle{0x40204060u, 0.3};
    gradient->InsertStop(1, &middle);
    return gradient;
}

template <typename T>
T* Styled(T* object, const LineStyle& style, GL_Filler* filler, const char* name)
{
    LineStyle copy = style;
    object->SetStyle(copy);
    object->SetFiller(filler);
    object->SetName(name);
    return object;
}

GL_Arc* Arc(double cx, double cy, double rx, double ry, double tilt, double start, double end, int32_t direction,
            int32_t closure)
{
    auto* arc = new GL_Arc();
    arc->SetArcCentre(cx, cy);
    arc->SetRadiusX(rx);
    arc->SetRadiusY(ry);
    arc->SetTilt(tilt);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    arc->SetDirection(direction);
    arc->SetClosure(closure);
    return arc;
}

// A drawing with every kind of object the files bring back, every line
// style setting and every kind of fill, over two named layers.
Drawing EveryKindOfObject()
{
    Drawing drawing = NewDrawing("every.svg");
    drawing->SetX2(297.0);
    drawing->SetY2(210.0);
    GL_Layer* first = static_cast<GL_Layer*>(drawing->GetChild(0));
    first->SetName("Back & \"front\" <layer>");

    const LineStyle thin = Style(0.25, LINEJOIN_SHARP, LINECAP_FLAT, 0xff102030u);
    const LineStyle dashed = Style(1.5, LINEJOIN_ROUND, LINECAP_ROUND, 0x80ff0000u, {2, 1, 0.5, 1});
    const LineStyle bevel = Style(0.75, LINEJOIN_FLAT, LINECAP_FLAT, 0x00000000u);

    auto* line = new GL_Line();
    line->SetStart(10, 20);
    line->SetEnd(-5.5, 42.25);
    drawing->Add(Styled(line, dashed, nullptr, "line"));

    auto* rectangle = new GL_Rectangle();
    rectangle->SetCorner1(30, 40);
    rectangle->SetCorner2(12, 70);
    drawing->Add(Styled(rectangle, thin, Solid(0xff00ff00u), "upright rectangle"));

    auto* polygon = new GL_Polygon();
    for (Point p : {Point{0, 0}, Point{20, 5}, Point{15, 25}, Point{-3, 12.5}})
        polygon->AddPoint(p.x, p.y);
    polygon->SetClosed(1);
    drawing->Add(Styled(polygon, bevel, Gradient(), "polygon"));

    auto* polyline = new GL_Polygon();
    for (Point p : {Point{-10, -10}, Point{5, -20}, Point{30, -2}})
        polyline->AddPoint(p.x, p.y);
    drawing->Add(Styled(polyline, thin, nullptr, ""));

    drawing->AddNewLayer();
    drawing->GetActiveLayer()->SetName("Front");

    auto* regPoly = new GL_RegPoly();
    regPoly->SetCentre(100, 100);
    regPoly->AddPoint(120, 100);
    regPoly->AddPoint(105, 104);
    regPoly->SetSegments(5);
    drawing->Add(Styled(regPoly, dashed, Picture(), "star"));

    auto* bezier = new GL_Bezier();
    for (Point p : {Point{0, 0}, Point{10, 30}, Point{40, -10}, Point{50, 20}})
        bezier->AddPoint(p.x, p.y);
    drawing->Add(Styled(bezier, bevel, Solid(0x7f123456u), "curve"));

    auto* spline = new GL_Spline();
    for (Point p : {Point{0, 0}, Point{20, 10}, Point{40, 0}, Point{50, 30}, Point{10, 40}})
        spline->AddPoint(p.x, p.y);
    spline->SetClosed(1);
    drawing->Add(Styled(spline, thin, Gradient(), "closed spline"));

    auto* openSpline = new GL_Spline();
    for (Point p : {Point{60, 0}, Point{70, 10}, Point{80, 0}, Point{90, 10}})
        openSpline->AddPoint(p.x, p.y);
    drawing->Add(Styled(openSpline, dashed, nullptr, "open spline"));

    auto* circle = new GL_Circle();
    circle->MoveCentreTo(150, 60);
    circle->SetRadius(12.5);
    drawing->Add(Styled(circle, thin, Solid(0xffffffffu), "circle"));

    auto* ellipse = new GL_Ellipse();
    ellipse->MoveCentreTo(200, 120);
    ellipse->SetRadiusX(30);
    ellipse->SetRadiusY(10);
    // A tilt of whole degrees: the file keeps degrees to three decimals, and
    // the box of a tilted ellipse (which scales its picture) follows the tilt.
    ellipse->SetTilt(28.0 * kPi / 180.0);
    drawing->Add(Styled(ellipse, bevel, Picture(), "ellipse"));

    drawing->Add(Styled(Arc(50, 150, 20, 20, 0, 0, kHalfPi, ARCDIR_INCREASING, ARCCLOSE_OPEN), thin, nullptr,
                        "open arc"));
    drawing->Add(Styled(Arc(100, 150, 30, 15, 0.3, 1.0, 4.0, ARCDIR_DECREASING, ARCCLOSE_CHORD), dashed,
                        Solid(0x20ff00ffu), "chord arc"));
    drawing->Add(Styled(Arc(150, 150, 25, 25, 0, 0.5, 5.5, ARCDIR_INCREASING, ARCCLOSE_PIE), bevel, Gradient(),
                        "pie arc"));
    drawing->Add(Styled(Arc(200, 150, 10, 10, 0, 0, kTwoPi, ARCDIR_INCREASING, ARCCLOSE_OPEN), thin, nullptr,
                        "full arc"));
    return drawing;
}

void ExpectSameStyle(const LineStyle& a, const LineStyle& b, const std::string& what)
{
    EXPECT_NEAR(a.width, b.width, 1e-9) << what;
    EXPECT_EQ(a.join, b.join) << what;
    EXPECT_EQ(a.cap, b.cap) << what;
    EXPECT_EQ(a.color, b.color) << what;
    for (int i = 0; i <= LineStyle::kMaxDashes; ++i) {
        EXPECT_NEAR(a.dashes[i], b.dashes[i], 1e-6) << what << " dash " << i;
        if (a.dashes[i] == 0.0)
            break;
    }
}

void ExpectSameFill(GL_Filler* a, GL_Filler* b, const std::string& what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a)
        return;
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

void ExpectSameGeometry(GL_Object* a, GL_Object* b, const std::string& what)
{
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
    EXPECT_EQ(rewritten, written);

    EXPECT_NEAR(read->GetPageWidth(), 297.0, 1e-9);
    EXPECT_NEAR(read->GetPageHeight(), 210.0, 1e-9);
    ASSERT_EQ(read->Count(), original->Count());
    for (size_t l = 0; l < original->Count(); ++l) {
        auto* a = static_cast<GL_List*>(original->GetChild(static_cast<int32_t>(l)));
        auto* b = static_cast<GL_List*>(read->GetChild(static_cast<int32_t>(l)));
        EXPECT_STREQ(a->GetName(), b->GetName());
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

TEST(SvgRoundTrip, ColoursAndPageStayTheSameOverManyCycles)
{
    Drawing drawing = NewDrawing();
    drawing->SetX2(100.1);
    drawing->SetY2(57.3);
    auto* polygon = new GL_Polygon();
    polygon->AddPoint(0, 0);
    polygon->AddPoint(1, 1);
    polygon->SetFiller(Solid(0x01fe7f80u));
    LineStyle style = Style(1, LINEJOIN_ROUND, LINECAP_FLAT, 0x80010203u);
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
    EXPECT_NE(first.find("<svg width=\"354\" height=\"202\""), std::string::npos);
    EXPECT_NE(first.find("fill=\"rgb(254,127,128)\" fill-opacity=\"0.003922\""), std::string::npos);
}

} // namespace
