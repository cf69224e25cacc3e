// The export painted in bands on several threads: whatever the band count,
// every byte of the picture is the one the export on a single thread makes.
// The drawings put edges, dashes, sharp joins, picture fills and see-through
// colours right across the band edges, and the pictures range from one pixel
// to more bands than rows and heights that no band count divides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/PngWriter.h"
#include "files/test_png_writer_decode.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/GL_TextToken.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"
#include "../SeededRandom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;

using Random = SeededRandom;

// Pictures for picture fills, written once as PNG files and loaded the way
// a drawing's pictures are.
class PictureFiles {
public:
    PictureFiles() : folder(pngtest::MakeTestFolder("bands")) {}
    ~PictureFiles()
    {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    bool Ready() const { return !folder.empty(); }

    // A picture of distinct, partly see-through pixels, so that a sample
    // taken from a wrong place shows.
    std::string Make(int width, int height)
    {
        RenderBuffer picture(width, height);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = picture.GetPixels() + size_t(y) * picture.GetStride();
            for (int x = 0; x < width; ++x) {
                row[4 * x] = uint8_t(0x60 + (x * 7 + y * 3) % 0xa0);
                row[4 * x + 1] = uint8_t(x * 37 + y);
                row[4 * x + 2] = uint8_t(y * 53 + x * 5);
                row[4 * x + 3] = uint8_t((x ^ y) * 29);
            }
        }
        const std::string path = folder + "/p" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        WritePng(path.c_str(), picture.GetPixels(), unsigned(width), unsigned(height), unsigned(picture.GetStride()));
        return path;
    }

private:
    std::string folder;
};

// A drawing whose objects, layers and fillers the test owns: the project
// deletes none of them.
class Drawing {
public:
    Drawing() : project("bands.svg", kPageWidth, kPageHeight) {}
    ~Drawing()
    {
        project.DeleteFiller();
        std::vector<GL_Object*> layers(project.GetChildren().begin(), project.GetChildren().end());
        project.GL_List::RemoveAll();
        for (GL_Object* layer : layers) {
            static_cast<GL_List*>(layer)->RemoveAll();
            delete layer;
        }
    }

    template <class T>
    T* Make()
    {
        owned.push_back(std::make_unique<T>());
        return static_cast<T*>(owned.back().get());
    }
    // Into the current layer, with that stroke and (when fill is not 0) a
    // solid fill.
    GL_Object* Add(GL_Object* object, LineStyle style, uint32_t fill = 0)
    {
        object->SetStyle(style);
        if (fill != 0) object->SetFiller((new GL_Filler())->SetColor(fill));
        project.Add(object);
        return object;
    }

    GL_Project project;

private:
    std::vector<std::unique_ptr<GL_Object>> owned;
};

LineStyle Stroke(double width, uint32_t colour, int32_t join = LINEJOIN_SHARP, int32_t cap = LINECAP_FLAT)
{
    LineStyle style;
    style.width = width;
    style.color = colour;
    style.join = join;
    style.cap = cap;
    return style;
}

LineStyle Dashed(LineStyle style, double dash, double gap)
{
    style.dashes[0] = dash;
    style.dashes[1] = gap;
    style.dashes[2] = 0.0;
    style.dashCount = 2;
    return style;
}

uint32_t RandomColor(Random& rnd, int minAlpha)
{
    const uint32_t alpha = static_cast<uint32_t>(minAlpha + rnd.Below(256 - minAlpha));
    return alpha << 24 | static_cast<uint32_t>(rnd.Below(1 << 24));
}

LineStyle RandomStroke(Random& rnd)
{
    LineStyle style = Stroke(rnd.Uniform(0.05, 3.0), RandomColor(rnd, 0x30), rnd.Below(3), rnd.Below(2));
    return rnd.Chance(0.3) ? Dashed(style, rnd.Uniform(0.5, 6.0), rnd.Uniform(0.5, 4.0)) : style;
}

GL_Object* RandomShape(Drawing& d, Random& rnd, int kind, double x, double y, double size)
{
    switch (kind) {
    case 0: {
        auto* line = d.Make<GL_Line>();
        const double a = rnd.Uniform(0, 2 * kPi);
        line->SetStart(x, y);
        line->SetEnd(x + std::cos(a) * size, y + std::sin(a) * size);
        return line;
    }
    case 1: {
        auto* rectangle = d.Make<GL_Rectangle>();
        const double a = rnd.Uniform(-kPi, kPi), w = size, h = size * rnd.Uniform(0.2, 1.0);
        rectangle->SetAngle(a);
        rectangle->SetCorner1(x, y);
        rectangle->SetCorner2(x + w * std::cos(a) - h * std::sin(a), y + w * std::sin(a) + h * std::cos(a));
        return rectangle;
    }
    case 2:
    case 3: {
        // Star-like outlines: their sharp joins spike far beyond the points.
        GL_Polygon* polygon = kind == 2 ? d.Make<GL_Polygon>() : d.Make<GL_Spline>();
        const int count = 3 + rnd.Below(9);
        for (int k = 0; k < count; ++k) {
            const double a = 2 * kPi * k / count;
            const double r = size * (k % 2 ? rnd.Uniform(0.05, 0.2) : rnd.Uniform(0.4, 0.7));
            polygon->AddPoint(x + std::cos(a) * r, y + std::sin(a) * r);
        }
        polygon->SetClosed(rnd.Chance(0.7) ? 1 : 0);
        return polygon;
    }
    case 4: {
        auto* circle = d.Make<GL_Circle>();
        circle->MoveCentreTo(x, y);
        circle->SetRadius(size / 2);
        return circle;
    }
    case 5: {
        auto* ellipse = d.Make<GL_Ellipse>();
        ellipse->MoveCentreTo(x, y);
        ellipse->SetRadiusX(size / 2);
        ellipse->SetRadiusY(size / 2 * rnd.Uniform(0.1, 0.9));
        ellipse->SetTilt(rnd.Uniform(-kPi / 2, kPi / 2));
        return ellipse;
    }
    case 6: {
        auto* bezier = d.Make<GL_Bezier>();
        for (int k = 0; k < 4; ++k)
            bezier->AddPoint(x + rnd.Uniform(-size, size), y + rnd.Uniform(-size, size));
        return bezier;
    }
    case 7: {
        auto* arc = d.Make<GL_Arc>();
        arc->SetArcCentre(x, y);
        arc->SetRadiusX(size / 2);
        arc->SetRadiusY(size / 2 * rnd.Uniform(0.3, 1.0));
        arc->SetTilt(rnd.Uniform(-kPi, kPi));
        arc->SetStartAngle(rnd.Uniform(0, 2 * kPi));
        arc->SetEndAngle(rnd.Uniform(0, 2 * kPi));
        arc->SetDirection(1 + rnd.Below(2));
        arc->SetClosure(rnd.Below(3));
        return arc;
    }
    default: {
        auto* star = d.Make<GL_RegPoly>();
        star->SetCentre(x, y);
        star->AddPoint(x + size / 2, y);
        star->AddPoint(x + size / 6, y + size / 7);
        star->SetSegments(3 + rnd.Below(6));
        return star;
    }
    }
}

// Shapes of every kind, every stroke style and see-through fills, spread
// over the page in three layers.
void MixedShapes(Drawing& d, PictureFiles&)
{
    Random rnd(0x5eed0001);
    for (int i = 0; i < 240; ++i) {
        if (i == 80 || i == 160) d.project.AddNewLayer();
        const int kind = i % 9;
        GL_Object* shape = RandomShape(d, rnd, kind, rnd.Uniform(-10, kPageWidth + 10),
                                       rnd.Uniform(-10, kPageHeight + 10), rnd.Uniform(2, 60));
        const bool fillable = kind != 0 && kind != 6;
        d.Add(shape, RandomStroke(rnd), fillable && rnd.Chance(0.6) ? RandomColor(rnd, 0x20) : 0);
    }
}

// Thick strokes, dashed and not, that run along and across the band edges
// of every band count the tests use, with sharp turns right at them.
void StrokesAcrossBandEdges(Drawing& d, PictureFiles&)
{
    Random rnd(0x5eed0002);
    for (int i = 0; i < 60; ++i) {
        const double y = kPageHeight * (i + 0.5) / 60;
        auto* zigzag = d.Make<GL_Polygon>();
        for (int k = 0; k < 6; ++k)
            zigzag->AddPoint(20 + k * 30, y + (k % 2 ? 6.0 : -6.0) + rnd.Uniform(-0.3, 0.3));
        LineStyle style = Stroke(rnd.Uniform(0.5, 4.0), RandomColor(rnd, 0x50), i % 3, i % 2);
        d.Add(zigzag, i % 2 ? Dashed(style, rnd.Uniform(0.5, 3.0), rnd.Uniform(0.5, 2.0)) : style);
    }
    for (int i = 0; i < 20; ++i) {
        auto* line = d.Make<GL_Line>();
        line->SetStart(rnd.Uniform(0, kPageWidth), -5);
        line->SetEnd(rnd.Uniform(0, kPageWidth), kPageHeight + 5);
        d.Add(line, Dashed(Stroke(rnd.Uniform(0.2, 5.0), RandomColor(rnd, 0x40), LINEJOIN_ROUND, LINECAP_ROUND),
                           rnd.Uniform(0.3, 8.0), rnd.Uniform(0.3, 8.0)));
    }
    // A hairpin: its sharp join reaches far past its points.
    auto* hairpin = d.Make<GL_Polygon>();
    hairpin->AddPoint(100, 150);
    hairpin->AddPoint(101, 40);
    hairpin->AddPoint(102, 150);
    d.Add(hairpin, Stroke(2.5, 0xc0203040));
}

// Picture fills of tiny and larger pictures, turned, over several bands,
// under and over see-through solid fills.
void PictureFills(Drawing& d, PictureFiles& pictures)
{
    const std::string files[] = {pictures.Make(1, 1), pictures.Make(3, 2), pictures.Make(64, 48)};
    Random rnd(0x5eed0003);
    for (int i = 0; i < 24; ++i) {
        GL_Object* shape = RandomShape(d, rnd, 1 + (i % 5), rnd.Uniform(0, kPageWidth), rnd.Uniform(0, kPageHeight),
                                       rnd.Uniform(20, 140));
        auto* picture = new GL_PictureFiller();
        picture->Load(files[i % 3]);
        picture->SetAngle(rnd.Uniform(-kPi, kPi));
        d.Add(shape, RandomStroke(rnd));
        shape->SetFiller(picture);
        if (i % 4 == 0) {
            GL_Object* over = RandomShape(d, rnd, 4, rnd.Uniform(0, kPageWidth), rnd.Uniform(0, kPageHeight), 50);
            d.Add(over, RandomStroke(rnd), RandomColor(rnd, 0x10));
        }
    }
}

// Groups, plain and combined and filled, larger than the page, far off it,
// and strokes wider than the picture.
void GroupsAndExtremes(Drawing& d, PictureFiles&)
{
    Random rnd(0x5eed0004);
    for (int g = 0; g < 6; ++g) {
        auto* group = d.Make<GL_Compound>();
        LineStyle style = RandomStroke(rnd);
        group->SetStyle(style);
        if (g % 2) group->SetFiller((new GL_Filler())->SetColor(RandomColor(rnd, 0x40)));
        group->SetCombined(g % 3 == 0);
        for (int k = 0; k < 5; ++k)
            group->Add(RandomShape(d, rnd, 1 + k, rnd.Uniform(0, kPageWidth), rnd.Uniform(0, kPageHeight), 40));
        d.project.Add(group);
    }
    auto* huge = d.Make<GL_Circle>();
    huge->MoveCentreTo(105, 150);
    huge->SetRadius(400);
    d.Add(huge, Dashed(Stroke(30, 0x80ff8000), 0.7, 0.4), 0x30004080);
    auto* off = d.Make<GL_Rectangle>();
    off->SetCorner1(-500, -800);
    off->SetCorner2(-300, -600);
    d.Add(off, Stroke(3, 0xff000000), 0xff00ff00);
    auto* wide = d.Make<GL_Line>();
    wide->SetStart(-20, 170);
    wide->SetEnd(230, 171);
    d.Add(wide, Stroke(120, 0x70102030));
}

// Text tokens, which turn black as they paint, loose in a layer and inside
// a group with a shape over the whole page, which every band paints.
void TextAmongShapes(Drawing& d, PictureFiles& pictures)
{
    MixedShapes(d, pictures);
    auto* group = d.Make<GL_Compound>();
    auto* frame = d.Make<GL_Rectangle>();
    frame->SetCorner1(5, 5);
    frame->SetCorner2(kPageWidth - 5, kPageHeight - 5);
    group->Add(frame);
    for (int i = 0; i < 12; ++i) {
        auto* token = d.Make<GL_TextToken>();
        token->SetText("band");
        token->SetP1(10 + i * 15, 20 + i * 22);
        d.Add(token, Stroke(0.5, 0xffff0000));
        if (i % 3 == 0) {
            auto* member = d.Make<GL_TextToken>();
            member->SetP1(12 + i * 15, 25 + i * 22);
            group->Add(member);
        }
    }
    d.project.Add(group);
}

// The view of the export: the picture's size, its scale and where its top
// left corner lies on the page.
struct View {
    int32_t width;
    int32_t height;
    double scale;
    double offsetX;
    double offsetY;
};

struct Case {
    const char* name;
    void (*build)(Drawing&, PictureFiles&);
    View view;
};

std::vector<uint8_t> Export(Drawing& d, const View& view, int32_t bands)
{
    RenderBuffer picture(view.width, view.height);
    picture.SetScale(view.scale);
    picture.SetOffsetX(view.offsetX);
    picture.SetOffsetY(view.offsetY);
    d.project.RenderForExport(&picture, bands);
    const uint8_t* bytes = picture.GetPixels();
    return std::vector<uint8_t>(bytes, bytes + size_t(picture.GetStride()) * size_t(view.height));
}

// The first pixel at which two exports differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const View& view)
{
    const size_t stride = size_t(view.width) * 4 + 16;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "first difference at pixel (" + std::to_string((i % stride) / 4) + ", " +
                   std::to_string(i / stride) + ")";
    return a.size() == b.size() ? "" : "sizes differ";
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class BandedExport : public ::testing::TestWithParam<Case> {};

TEST_P(BandedExport, EveryBandCountGivesTheSinglePicture)
{
    PictureFiles pictures;
    ASSERT_TRUE(pictures.Ready());
    Drawing drawing;
    GetParam().build(drawing, pictures);
    const View& view = GetParam().view;
    const std::vector<uint8_t> single = Export(drawing, view, 1);
    for (int32_t bands : {2, 3, 7, kMaxRenderBands, 13}) {
        const std::vector<uint8_t> banded = Export(drawing, view, bands);
        ASSERT_TRUE(banded == single) << bands << " bands: " << FirstDifference(banded, single, view);
    }
}

// A4 at 4 pixels a millimetre is 840 x 1188; 1187 and 1001 rows divide by
// none of the band counts.
INSTANTIATE_TEST_SUITE_P(
    Drawings, BandedExport,
    ::testing::Values(Case{"MixedShapesA4", MixedShapes, {840, 1188, 4.0, 0, 0}},
                      Case{"MixedShapesOddHeight", MixedShapes, {839, 1187, 4.0, 0, 0}},
                      Case{"MixedShapesPartOfThePage", MixedShapes, {713, 1001, 9.3, 231.7, 517.2}},
                      Case{"StrokesAcrossBandEdges", StrokesAcrossBandEdges, {840, 1188, 4.0, 0, 0}},
                      Case{"StrokesLargePicture", StrokesAcrossBandEdges, {1500, 2121, 7.14, 0, 0}},
                      Case{"PictureFills", PictureFills, {631, 893, 3.0, 0, 0}},
                      Case{"GroupsAndExtremes", GroupsAndExtremes, {840, 1187, 4.0, 0, 0}},
                      Case{"TextAmongShapes", TextAmongShapes, {840, 1188, 4.0, 0, 0}},
                      Case{"FewerRowsThanBands", MixedShapes, {300, 5, 1.0, 0, 140}},
                      Case{"OnePixel", GroupsAndExtremes, {1, 1, 4.0, 400, 600}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A token's line colour turns black when it paints, on one thread or in
// bands, loose or in a group.
TEST(BandedExportText, TokensTurnBlackAsOnOneThread)
{
    PictureFiles pictures;
    ASSERT_TRUE(pictures.Ready());
    Drawing drawing;
    TextAmongShapes(drawing, pictures);
    Export(drawing, View{840, 1188, 4.0, 0, 0}, kMaxRenderBands);
    int tokens = 0;
    std::function<void(GL_Object*)> check = [&](GL_Object* object) {
        if (object->GetType() == OBJTYPE_TEXTTOKEN) {
            ++tokens;
            EXPECT_EQ(object->GetStyle().color, 0xff000000u);
        }
        if (object->GetKind() & OBJKIND_LIST)
            for (GL_Object* child : static_cast<GL_List*>(object)->GetChildren()) check(child);
    };
    check(&drawing.project);
    EXPECT_EQ(tokens, 16);
}

// Paints a few primitives the way objects do: a turned ellipse filled and
// stroked with dashes and sharp joins, a thick polyline, a rectangle fill.
void PaintPrimitives(RenderBuffer& rb)
{
    rb.AddEllipse(25, 15, 9, 20, 0.4);
    rb.Fill(0x80ff0000);
    LineStyle dashed = Dashed(Stroke(1.2, 0xc00000ff), 2.0, 1.0);
    rb.Stroke(&dashed);
    const Point zigzag[] = {{3, 25}, {15, 2}, {27, 28}, {40, 4}, {47, 27}};
    rb.AddPolyline(zigzag, 5, 0);
    LineStyle thick = Stroke(2.5, 0xe0208020);
    rb.Stroke(&thick);
    rb.FillRect(0x6000ffffu, 30.0, 10.0, 45.0, 22.0);
}

std::vector<uint8_t> Row(const RenderBuffer& rb, int32_t y)
{
    const uint8_t* row = rb.GetPixels() + size_t(y) * size_t(rb.GetStride());
    return std::vector<uint8_t>(row, row + size_t(rb.GetWidth()) * 4);
}

// A band view changes exactly its own rows, each as the whole buffer would:
// the other rows stay as they were, so bands on other threads never meet.
TEST(BandView, PaintsItsOwnRowsAsTheWholeBufferAndNoOthers)
{
    RenderBuffer whole(200, 120);
    PaintPrimitives(whole);
    const RenderBuffer untouched(200, 120);
    struct Band {
        int32_t top, bottom;
    };
    for (const Band band : {Band{0, 120}, Band{0, 1}, Band{37, 38}, Band{40, 77}, Band{119, 120}, Band{60, 500}}) {
        RenderBuffer target(200, 120);
        {
            RenderBuffer view(target, band.top, band.bottom);
            PaintPrimitives(view);
        }
        for (int32_t y = 0; y < 120; ++y) {
            const bool inside = y >= band.top && y < band.bottom;
            ASSERT_EQ(Row(target, y), Row(inside ? whole : untouched, y))
                << "band " << band.top << ".." << band.bottom << ", row " << y;
        }
    }
}

// A measuring buffer paints nothing, and the rows it reports hold every row
// that painting the same shapes changes.
TEST(BandView, MeasuringReachesEveryRowPaintingChanges)
{
    RenderBuffer whole(200, 120);
    PaintPrimitives(whole);
    const RenderBuffer white(200, 120);
    RenderBuffer target(200, 120);
    int32_t top = 0, bottom = 0;
    {
        RenderBuffer meter(target, 0, 0);
        meter.SetMeasuring(true);
        PaintPrimitives(meter);
        meter.TakeReachedRows(top, bottom);
    }
    ASSERT_LT(top, bottom);
    for (int32_t y = 0; y < 120; ++y) {
        EXPECT_EQ(Row(target, y), Row(white, y)) << "row " << y << " was painted";
        if (Row(whole, y) != Row(white, y)) {
            EXPECT_TRUE(y >= top && y < bottom) << "row " << y << " not reached";
        }
    }
}

// Small pictures are not worth a thread; large ones get one band per core
// up to the limit, and no band lower than the least band height.
TEST(RenderBandCount, FollowsThePictureSize)
{
    EXPECT_EQ(RenderBandCount(1, 1), 1);
    EXPECT_EQ(RenderBandCount(200, 200), 1);
    EXPECT_EQ(RenderBandCount(0, 5000), 1);
    EXPECT_EQ(RenderBandCount(100000, kMinBandRows * 2 - 1), 1);
    const int32_t large = RenderBandCount(840, 1188);
    EXPECT_GE(large, 1);
    EXPECT_LE(large, kMaxRenderBands);
    EXPECT_LE(RenderBandCount(50000, kMinBandRows * 3), 3);
}

} // namespace
