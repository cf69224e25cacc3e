// Painting a drawing again inside one rectangle gives, there, the bytes of a
// paint of the whole page, whatever the objects are: strokes of every join
// (sharp ones reach far beyond their corners), dashes, fills, pictures and
// groups, with guides, at several views. Each case takes objects out of a seeded random
// drawing one at a time, paints again only where the object showed, and
// compares the whole buffer with a full paint of what is left.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_HLine.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/RegionRecords.h"
#include "model/RegionRenderer.h"
#include "render/RenderBuffer.h"
#include "SeededRandom.h"

namespace {

constexpr uint32_t kBackground = 0xFF008080;
constexpr uint32_t kPage = 0xFFFFFFFF;

using Random = SeededRandom;

LineStyle RandomStroke(Random& rnd)
{
    LineStyle style;
    style.width = rnd.Chance(0.2) ? rnd.Uniform(2.0, 6.0) : rnd.Uniform(0.1, 1.5);
    style.join = rnd.Below(3);
    style.cap = rnd.Below(2);
    style.color = (uint32_t(0x60 + rnd.Below(0xa0)) << 24) | uint32_t(rnd.Below(1 << 24));
    if (rnd.Chance(0.2)) {
        style.dashes[0] = rnd.Uniform(0.5, 4.0);
        style.dashes[1] = rnd.Uniform(0.5, 3.0);
        style.dashes[2] = 0.0;
        style.dashCount = 2;
    }
    return style;
}

GL_Filler* RandomFiller(Random& rnd)
{
    if (rnd.Chance(0.15)) {
        const uint32_t w = 3 + uint32_t(rnd.Below(6)), h = 2 + uint32_t(rnd.Below(6));
        auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(w) * h * 4);
        for (uint8_t& byte : *pixels)
            byte = uint8_t(rnd.Below(256));
        auto* picture = new GL_PictureFiller;
        picture->SetPicture("test.png", pixels, w, h, 32);
        return picture;
    }
    if (rnd.Chance(0.5))
        return (new GL_Filler)->SetColor((uint32_t(0x40 + rnd.Below(0xc0)) << 24) | uint32_t(rnd.Below(1 << 24)));
    return nullptr;
}

GL_Object* RandomShape(Random& rnd, double x, double y, double size)
{
    switch (rnd.Below(6)) {
    case 0: {
        auto* line = new GL_Line;
        line->SetStart(x, y);
        line->SetEnd(x + rnd.Uniform(-size, size), y + rnd.Uniform(-size, size));
        return line;
    }
    case 1: {
        auto* rectangle = new GL_Rectangle;
        rectangle->SetAngle(rnd.Uniform(-3.0, 3.0));
        rectangle->SetCorner1(x, y);
        rectangle->SetCorner2(x + rnd.Uniform(1, size), y + rnd.Uniform(1, size));
        return rectangle;
    }
    case 2: {
        // Spiky stars: their sharp joins reach far beyond the points.
        auto* polygon = new GL_Polygon;
        const int count = 3 + rnd.Below(8);
        for (int k = 0; k < count; ++k) {
            const double angle = 6.283185307 * k / count;
            const double radius = size * (k % 2 ? rnd.Uniform(0.05, 0.2) : rnd.Uniform(0.3, 0.6));
            polygon->AddPoint(x + std::cos(angle) * radius, y + std::sin(angle) * radius);
        }
        polygon->SetClosed(rnd.Chance(0.7) ? 1 : 0);
        return polygon;
    }
    case 3: {
        auto* circle = new GL_Circle;
        circle->MoveCentreTo(x, y);
        circle->SetRadius(size / 2);
        return circle;
    }
    case 4: {
        auto* ellipse = new GL_Ellipse;
        ellipse->MoveCentreTo(x, y);
        ellipse->SetRadiusX(size / 2);
        ellipse->SetRadiusY(size / 2 * rnd.Uniform(0.2, 0.9));
        ellipse->SetTilt(rnd.Uniform(-1.5, 1.5));
        return ellipse;
    }
    default: {
        auto* bezier = new GL_Bezier;
        for (int k = 0; k < 4; ++k)
            bezier->AddPoint(x + rnd.Uniform(-size, size) / 2, y + rnd.Uniform(-size, size) / 2);
        return bezier;
    }
    }
}

// Somewhere in the rectangle [left, right) x [top, bottom).
GL_Object* RandomObject(Random& rnd, double left, double top, double right, double bottom)
{
    const double x = rnd.Uniform(left, right), y = rnd.Uniform(top, bottom);
    const double size = rnd.Uniform(2, 40);
    GL_Object* object;
    if (rnd.Chance(0.1)) {
        auto* group = new GL_Compound;
        for (int k = 1 + rnd.Below(3); k > 0; --k) {
            GL_Object* member = RandomShape(rnd, x + rnd.Uniform(-size, size), y + rnd.Uniform(-size, size), size);
            LineStyle style = RandomStroke(rnd);
            member->SetStyle(style);
            member->SetFiller(RandomFiller(rnd));
            group->Add(member);
        }
        object = group;
    } else {
        object = RandomShape(rnd, x, y, size);
    }
    LineStyle style = RandomStroke(rnd);
    object->SetStyle(style);
    object->SetFiller(RandomFiller(rnd));
    return object;
}

void PaintWhole(GL_Project& project, RenderBuffer& rb)
{
    rb.Clear(kBackground);
    rb.FillRect(kPage, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
    project.DrawContent(&rb);
}

// Rows that differ between the two buffers.
int DifferingRows(const RenderBuffer& a, const RenderBuffer& b)
{
    int rows = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        rows += std::memcmp(a.GetPixels() + size_t(y) * size_t(a.GetStride()),
                            b.GetPixels() + size_t(y) * size_t(b.GetStride()), 4 * size_t(a.GetWidth())) != 0;
    return rows;
}

struct View {
    double scale, offsetX, offsetY;
};

class RegionRendererTest : public ::testing::TestWithParam<uint32_t> {};

// Takes objects out one by one and paints again where each showed, its whole
// box or (touchedOnly) only the squares of it that it touched. Crowded, the
// objects lie heaped on a small part of the page: every place where one
// showed holds many others (whose blends are recorded first and then done).
void TakeOutAndPaintAgain(uint32_t seed, bool touchedOnly, bool crowded = false)
{
    Random rnd(seed);
    const View views[] = {{4.0, 0.0, 0.0}, {2.5, 37.0, -12.0}, {9.0, 700.0, 900.0}};
    const View view = views[seed % 3];
    GL_Project project("Unnamed.svg", 210.0, 297.0);
    project.AddNewLayer();
    std::vector<GL_Object*> objects;
    for (int i = 0; i < 160; ++i) {
        if (i == 80)
            project.AddNewLayer();
        GL_Object* object = crowded ? RandomObject(rnd, 70.0, 70.0, 110.0, 110.0)
                                    : RandomObject(rnd, -10.0, -10.0, 220.0, 307.0);
        project.Add(object);
        objects.push_back(object);
        if (i % 40 == 0) {
            // Guides are painted across the whole view.
            auto* guide = new GL_HLine;
            guide->SetPoint(rnd.Uniform(0, 210), rnd.Uniform(0, 297));
            guide->SetAngle(rnd.Uniform(0, 3.1));
            project.AddConstructionLine(guide);
            objects.push_back(guide);
        }
    }
    RenderBuffer shown(500, 420), expected(500, 420), scratch(500, 420);
    for (RenderBuffer* rb : {&shown, &expected})
        rb->SetView(view.offsetX, view.offsetY, view.scale);
    PaintWhole(project, shown);
    for (int step = 0; step < 12; ++step) {
        GL_Object* gone = objects[size_t(rnd.Below(int(objects.size())))];
        if (!project.IsInDrawing(gone))
            continue;
        auto* list = dynamic_cast<GL_List*>(gone->GetParent());
        ASSERT_NE(list, nullptr);
        list->Remove(gone);
        const DirtyRect place = RegionRenderer::Reach(*gone, shown);
        if (touchedOnly)
            RegionRenderer::PaintWhereShown(project, *gone, shown, scratch, place, kBackground, kPage);
        else
            RegionRenderer::PaintArea(project, shown, scratch, place, kBackground, kPage);
        PaintWhole(project, expected);
        ASSERT_EQ(DifferingRows(shown, expected), 0) << "after taking out object " << step;
    }
    project.DeleteFiller();
}

} // namespace

TEST_P(RegionRendererTest, TakingObjectsOutAndPaintingWhereTheyShowedGivesTheFullPaint)
{
    TakeOutAndPaintAgain(GetParam(), false);
}

// Lines, curves and outlines touch a few squares of their box: only those
// are painted again, with the same bytes.
TEST_P(RegionRendererTest, PaintingOnlyTheSquaresAnObjectTouchedGivesTheFullPaint)
{
    TakeOutAndPaintAgain(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegionRendererTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

class RegionRendererCrowdTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RegionRendererCrowdTest, PaintingAgainInACrowdGivesTheFullPaint)
{
    TakeOutAndPaintAgain(GetParam(), false, true);
    TakeOutAndPaintAgain(GetParam(), true, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegionRendererCrowdTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// The reach of a sharp corner is its mitre, far beyond the box and its half
// line width; a round corner's stays close.
TEST(RegionRendererReach, ASharpCornerReachesAsFarAsItsMitre)
{
    auto* wedge = new GL_Polygon;
    wedge->AddPoint(10, 10);
    wedge->AddPoint(60, 13);
    wedge->AddPoint(10, 16);
    wedge->SetClosed(0);
    GL_Project project("Unnamed.svg", 210.0, 297.0);
    project.Add(wedge);
    RenderBuffer rb(800, 400);
    LineStyle style = wedge->GetStyle();
    style.width = 2.0;
    style.join = LINEJOIN_SHARP;
    wedge->SetStyle(style);
    const DirtyRect sharp = RegionRenderer::Reach(*wedge, rb);
    style.join = LINEJOIN_ROUND;
    wedge->SetStyle(style);
    const DirtyRect round = RegionRenderer::Reach(*wedge, rb);
    EXPECT_LE(round.x2, rb.ToPixelX(60 + 1.0) + 3);
    // A 6.9 degree corner of a 2 mm line: the mitre reaches about 16 mm.
    EXPECT_GE(sharp.x2, rb.ToPixelX(60 + 12.0));
    EXPECT_EQ(sharp.x1, round.x1);
}

namespace {

// A crowd in three layers and a rectangle drawn last into the middle one,
// as a tool adds it to the layer made active: the strips its drags paint
// below and above it are kept with their blends.
struct LowerLayerCrowd {
    explicit LowerLayerCrowd(uint32_t seed) : project("Unnamed.svg", 210.0, 297.0)
    {
        Random rnd(seed);
        for (int layer = 0; layer < 3; ++layer) {
            if (layer > 0)
                project.AddNewLayer();
            for (int i = 0; i < 120; ++i)
                project.Add(RandomObject(rnd, 70.0, 70.0, 110.0, 110.0));
        }
        middle = project.GetChildren().size() > 1 ? *std::next(project.GetChildren().begin()) : nullptr;
        project.SetActiveLayer(middle);
        moving = new GL_Rectangle;
        moving->SetCorner1(80.0, 80.0);
        moving->SetCorner2(90.0, 88.0);
        moving->SetFiller((new GL_Filler)->SetColor(0x90306090u));
        LineStyle style = moving->GetStyle();
        style.width = 0.8;
        moving->SetStyle(style);
        project.Add(moving);
        for (RenderBuffer* rb : {&shown, &expected, &below, &above, &scratch})
            rb->SetView(0.0, 0.0, 4.0);
        PaintWhole(project, shown);
    }
    ~LowerLayerCrowd() { project.DeleteFiller(); }

    // Strips of the kind a lazy prepare paints around the rectangle as it
    // grows to the right and down: none overlaps another.
    void PaintStrips(GL_Object& object)
    {
        for (const DirtyRect& strip : {DirtyRect{300, 300, 400, 380}, DirtyRect{400, 300, 480, 420},
                                       DirtyRect{300, 380, 400, 420}})
            RegionRenderer::PaintBelowAndAbove(project, object, below, above, scratch, strip, nullptr, &records);
    }

    GL_Project project;
    GL_Object* middle = nullptr;
    GL_Rectangle* moving = nullptr;
    RenderBuffer shown{500, 500}, expected{500, 500}, below{500, 500}, above{500, 500}, scratch{500, 500};
    RegionRecords records;
};

class RegionRecordsTest : public ::testing::TestWithParam<uint32_t> {};

} // namespace

// The end of a drag in a lower layer paints where the rectangle was and went
// from the strips' blends: the bytes of a full paint.
TEST_P(RegionRecordsTest, PaintingFromTheStripsGivesTheFullPaint)
{
    LowerLayerCrowd crowd(GetParam());
    crowd.PaintStrips(*crowd.moving);
    ASSERT_EQ(crowd.records.strips.size(), 3u) << "every strip painted from records";
    crowd.moving->SetCorner1(92.0, 86.0);
    crowd.moving->SetCorner2(110.0, 100.0);
    ASSERT_TRUE(RegionRenderer::PaintFromRecords(crowd.project, *crowd.moving, crowd.records, crowd.shown,
                                                 crowd.scratch, DirtyRect{310, 310, 470, 415}, kBackground, kPage));
    PaintWhole(crowd.project, crowd.expected);
    EXPECT_EQ(DifferingRows(crowd.shown, crowd.expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegionRecordsTest, ::testing::Values(2u, 3u, 5u));

// Where the records cannot give the whole picture, nothing is painted and
// the caller paints the crowd.
TEST(RegionRecords, NothingIsPaintedWhereTheStripsCannotGiveTheWhole)
{
    struct Case {
        const char* what;
        DirtyRect area;
        void (*change)(LowerLayerCrowd&);
    };
    const Case cases[] = {
        {"an area beyond the strips", DirtyRect{310, 310, 490, 415}, [](LowerLayerCrowd&) {}},
        {"a guide in the rectangle's layer", DirtyRect{310, 310, 470, 415},
         [](LowerLayerCrowd& crowd) {
             auto* guide = new GL_HLine;
             guide->SetPoint(100.0, 100.0);
             crowd.project.AddConstructionLine(guide);
         }},
        {"records of another object", DirtyRect{310, 310, 470, 415},
         [](LowerLayerCrowd& crowd) { crowd.records.object = crowd.middle; }},
    };
    for (const Case& c : cases) {
        LowerLayerCrowd crowd(3);
        crowd.PaintStrips(*crowd.moving);
        c.change(crowd);
        RenderBuffer before(500, 500);
        std::memcpy(before.GetPixels(), crowd.shown.GetPixels(),
                    size_t(crowd.shown.GetStride()) * size_t(crowd.shown.GetHeight()));
        EXPECT_FALSE(RegionRenderer::PaintFromRecords(crowd.project, *crowd.moving, crowd.records, crowd.shown,
                                                      crowd.scratch, c.area, kBackground, kPage))
            << c.what;
        EXPECT_EQ(DifferingRows(crowd.shown, before), 0) << c.what;
    }
}

// Strips painted for another object, or over one kept already, are not
// kept with the others.
TEST(RegionRecords, OnlyStripsOfOneObjectThatDoNotOverlapAreKept)
{
    LowerLayerCrowd crowd(5);
    crowd.PaintStrips(*crowd.moving);
    RegionRenderer::PaintBelowAndAbove(crowd.project, *crowd.moving, crowd.below, crowd.above, crowd.scratch,
                                       DirtyRect{350, 350, 450, 400}, nullptr, &crowd.records);
    EXPECT_EQ(crowd.records.strips.size(), 3u) << "an overlapping strip";
    GL_Object* other = crowd.middle ? static_cast<GL_List*>(crowd.middle)->GetChildren().front() : nullptr;
    ASSERT_NE(other, nullptr);
    crowd.PaintStrips(*other);
    EXPECT_EQ(crowd.records.object, other);
    EXPECT_EQ(crowd.records.strips.size(), 3u) << "another object's strips replace the first's";
}


namespace {

LineStyle Stroke(double width, int32_t join, bool dashed)
{
    LineStyle style;
    style.width = width;
    style.join = join;
    style.cap = 0;
    style.color = 0xC0203080u;
    if (dashed) {
        style.dashes[0] = 3.7;
        style.dashes[1] = 1.5;
        style.dashes[2] = 0.0;
        style.dashCount = 2;
    }
    return style;
}

GL_Object* Styled(GL_Object* object, const LineStyle& style, GL_Filler* filler = nullptr)
{
    LineStyle copy = style;
    object->SetStyle(copy);
    if (filler)
        object->SetFiller(filler);
    return object;
}

GL_Object* TurnedRectangle(double angle, double x1, double y1, double x2, double y2, const LineStyle& style)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetAngle(angle);
    rectangle->SetCorner1(x1, y1);
    rectangle->SetCorner2(x2, y2);
    return Styled(rectangle, style);
}

GL_PictureFiller* Picture()
{
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(5) * 4 * 4);
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = uint8_t(i * 53 + 17);
    auto* picture = new GL_PictureFiller;
    picture->SetPicture("test.png", pixels, 5, 4, 32);
    return picture;
}

} // namespace

// Shapes that paint far beyond their box (a miter where the outline turns
// back), or whose pixels hang on the whole of their outline (a picture laid
// over it, dashes placed along it): painted again square by square, each
// square through a view of its own, they give the bytes of a full paint.
TEST(RegionRendererReach, ShapesPaintedAgainSquareBySquareGiveTheFullPaint)
{
    struct Case {
        const char* what;
        GL_Object* (*make)();
    };
    const Case cases[] = {
        {"a filled dashed line, which the fill turns back at its end",
         [] {
             auto* line = new GL_Line;
             line->SetStart(30.0, 40.0);
             line->SetEnd(36.0, 38.0);
             return Styled(line, Stroke(0.6, LINEJOIN_SHARP, true), (new GL_Filler)->SetColor(0x80FF0000u));
         }},
        {"a dashed rectangle of no height",
         [] { return TurnedRectangle(0.3, 25.0, 30.0, 45.0, 30.0, Stroke(0.5, LINEJOIN_SHARP, true)); }},
        {"a turned rectangle of a pixel or two",
         [] { return TurnedRectangle(0.7, 37.0, 37.0, 37.6, 37.3, Stroke(0.4, LINEJOIN_SHARP, false)); }},
        {"a flat ellipse",
         [] {
             auto* ellipse = new GL_Ellipse;
             ellipse->MoveCentreTo(37.0, 37.0);
             ellipse->SetRadiusX(15.0);
             ellipse->SetRadiusY(0.1);
             ellipse->SetTilt(0.2);
             return Styled(ellipse, Stroke(0.5, LINEJOIN_SHARP, false));
         }},
        {"a circle filled with a picture",
         [] {
             auto* circle = new GL_Circle;
             circle->MoveCentreTo(37.0, 37.0);
             circle->SetRadius(30.0);
             return Styled(circle, Stroke(0.3, LINEJOIN_ROUND, false), Picture());
         }},
        {"a circle dashed finely",
         [] {
             auto* circle = new GL_Circle;
             circle->MoveCentreTo(37.0, 37.0);
             circle->SetRadius(28.0);
             LineStyle style = Stroke(0.45, LINEJOIN_ROUND, true);
             style.dashes[0] = 1.3;
             style.dashes[1] = 0.7;
             style.cap = 1;
             return Styled(circle, style);
         }},
        {"a long line dashed finely",
         [] {
             auto* line = new GL_Line;
             line->SetStart(-10.0, 10.0);
             line->SetEnd(80.0, 65.0);
             LineStyle style = Stroke(0.3, LINEJOIN_ROUND, true);
             style.dashes[0] = 1.3;
             style.dashes[1] = 0.7;
             style.cap = 1;
             return Styled(line, style);
         }},
    };
    for (const Case& c : cases) {
        GL_Project project("Unnamed.svg", 210.0, 297.0);
        GL_Object* object = c.make();
        project.Add(object);
        RenderBuffer expected(300, 300), shown(300, 300), scratch(300, 300);
        for (RenderBuffer* rb : {&expected, &shown})
            rb->SetView(0.0, 0.0, 4.0);
        PaintWhole(project, expected);
        shown.Clear(kBackground);
        shown.FillRect(kPage, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
        for (int32_t y = 0; y < 300; y += 20) {
            for (int32_t x = 0; x < 300; x += 20)
                RegionRenderer::PaintArea(project, shown, scratch, DirtyRect{x, y, x + 20, y + 20}, kBackground,
                                          kPage);
        }
        EXPECT_EQ(DifferingRows(shown, expected), 0) << c.what;
        static_cast<GL_List*>(object->GetParent())->Remove(object);
        object->DeleteFiller();
        delete object;
    }
}
