// Writes a reproducible drawing for the export benchmarks:
//
//   generate_drawing N OUT.svg
//
// N mixed objects (lines, turned rectangles, polygons, circles, tilted
// ellipses and Bezier curves) with strokes of several widths, joins, caps and
// dashes, fills and transparency, scattered over an A4 page in four layers
// and saved with the program's own writer. The random numbers come from a
// fixed seed and a generator of our own, so every machine and every standard
// library writes the same file for the same N.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/SVGSaver.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"

namespace {

constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;
constexpr int kLayers = 4;
constexpr double kPi = 3.14159265358979323846;
constexpr long kMaxObjects = 10000000;

// xorshift64*: the same numbers everywhere, unlike the distributions of
// <random>, whose results differ between standard libraries.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}

    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Unit() * n); }
    bool Chance(double p) { return Unit() < p; }

private:
    double Unit()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<double>((state * 2685821657736338717ull) >> 11) / 9007199254740992.0;
    }

    uint64_t state;
};

// Objects of a few millimetres to a few centimetres, as in a technical
// drawing seen as a whole page.
struct Place {
    double x, y, size;
};

Place RandomPlace(Random& rnd)
{
    const double size = rnd.Uniform(3.0, 25.0);
    return Place{rnd.Uniform(0.0, kPageWidth), rnd.Uniform(0.0, kPageHeight), size};
}

GL_Object* MakeLine(Random& rnd, const Place& at)
{
    auto* line = new GL_Line();
    const double angle = rnd.Uniform(0.0, 2 * kPi);
    line->SetStart(at.x, at.y);
    line->SetEnd(at.x + std::cos(angle) * at.size, at.y + std::sin(angle) * at.size);
    return line;
}

GL_Object* MakeRectangle(Random& rnd, const Place& at)
{
    auto* rectangle = new GL_Rectangle();
    const double angle = rnd.Uniform(-kPi, kPi);
    const double w = at.size, h = at.size * rnd.Uniform(0.3, 1.0);
    // corner2 lies across the diagonal of the turned sides from corner1.
    const double dx = w * std::cos(angle) - h * std::sin(angle);
    const double dy = w * std::sin(angle) + h * std::cos(angle);
    rectangle->SetAngle(angle);
    rectangle->SetCorner1(at.x, at.y);
    rectangle->SetCorner2(at.x + dx, at.y + dy);
    return rectangle;
}

// A star-like outline of 3 to 12 points around the place.
GL_Object* MakePolygon(Random& rnd, const Place& at)
{
    auto* polygon = new GL_Polygon();
    const int count = 3 + rnd.Below(10);
    for (int k = 0; k < count; ++k) {
        const double angle = 2 * kPi * k / count;
        const double radius = at.size * rnd.Uniform(0.3, 0.6);
        polygon->AddPoint(at.x + std::cos(angle) * radius, at.y + std::sin(angle) * radius);
    }
    polygon->SetClosed(rnd.Chance(0.8) ? 1 : 0);
    return polygon;
}

GL_Object* MakeCircle(Random&, const Place& at)
{
    auto* circle = new GL_Circle();
    circle->MoveCentreTo(at.x, at.y);
    circle->SetRadius(at.size / 2);
    return circle;
}

GL_Object* MakeEllipse(Random& rnd, const Place& at)
{
    auto* ellipse = new GL_Ellipse();
    ellipse->MoveCentreTo(at.x, at.y);
    ellipse->SetRadiusX(at.size / 2);
    ellipse->SetRadiusY(at.size / 2 * rnd.Uniform(0.2, 0.9));
    ellipse->SetTilt(rnd.Uniform(-kPi / 2, kPi / 2));
    return ellipse;
}

GL_Object* MakeBezier(Random& rnd, const Place& at)
{
    auto* bezier = new GL_Bezier();
    for (int k = 0; k < 4; ++k)
        bezier->AddPoint(at.x + rnd.Uniform(-at.size, at.size) / 2, at.y + rnd.Uniform(-at.size, at.size) / 2);
    return bezier;
}

uint32_t RandomColor(Random& rnd, int minAlpha)
{
    const uint32_t alpha = static_cast<uint32_t>(minAlpha + rnd.Below(256 - minAlpha));
    const uint32_t rgb = static_cast<uint32_t>(rnd.Below(1 << 24));
    return alpha << 24 | rgb;
}

LineStyle RandomStroke(Random& rnd)
{
    LineStyle style;
    style.width = rnd.Uniform(0.1, 1.5);
    style.join = rnd.Below(3);
    style.cap = rnd.Below(2);
    // Half the strokes opaque, the others see-through.
    style.color = rnd.Chance(0.5) ? (0xff000000u | (RandomColor(rnd, 0) & 0xffffffu)) : RandomColor(rnd, 0x60);
    if (rnd.Chance(0.15)) {
        style.dashes[0] = rnd.Uniform(1.0, 6.0);
        style.dashes[1] = rnd.Uniform(1.0, 4.0);
        style.dashes[2] = 0.0;
        style.dashCount = 2;
    }
    return style;
}

GL_Object* MakeObject(Random& rnd, long index)
{
    using Maker = GL_Object* (*)(Random&, const Place&);
    static const Maker kMakers[] = {MakeLine, MakeRectangle, MakePolygon, MakeCircle, MakeEllipse, MakeBezier};
    constexpr int kKinds = sizeof(kMakers) / sizeof(kMakers[0]);
    const int kind = static_cast<int>(index % kKinds);
    const Place at = RandomPlace(rnd);
    GL_Object* object = kMakers[kind](rnd, at);
    LineStyle stroke = RandomStroke(rnd);
    object->SetStyle(stroke);
    // Lines and open curves have no inside to fill.
    const bool fillable = kind != 0 && kind != kKinds - 1;
    if (fillable && rnd.Chance(0.6))
        object->SetFiller((new GL_Filler())->SetColor(RandomColor(rnd, 0x40)));
    return object;
}

// The layers and their objects: the project never deletes them itself.
void DeleteDrawing(GL_Project* project)
{
    project->DeleteFiller();
    std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
    project->GL_List::RemoveAll();
    for (GL_Object* object : layers) {
        auto* layer = static_cast<GL_List*>(object);
        std::vector<GL_Object*> children(layer->GetChildren().begin(), layer->GetChildren().end());
        layer->RemoveAll();
        for (GL_Object* child : children)
            delete child;
        delete layer;
    }
    delete project;
}

GL_Project* MakeDrawing(long count, const char* name)
{
    auto* project = new GL_Project(name, kPageWidth, kPageHeight);
    Random rnd(0x9e3779b97f4a7c15ull);
    const long perLayer = (count + kLayers - 1) / kLayers;
    for (long i = 0; i < count; ++i) {
        if (i > 0 && i % perLayer == 0)
            project->AddNewLayer();
        project->Add(MakeObject(rnd, i));
    }
    return project;
}

bool ParseCount(const char* text, long& count)
{
    char* end = nullptr;
    errno = 0;
    count = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && count >= 0 && count <= kMaxObjects;
}

} // namespace

int main(int argc, char** argv)
{
    long count = 0;
    if (argc != 3 || !ParseCount(argv[1], count)) {
        std::fprintf(stderr, "usage: %s N OUT.svg   (N objects, 0 ... %ld)\n", argc > 0 ? argv[0] : "generate_drawing",
                     kMaxObjects);
        return 2;
    }
    GL_Project* project = MakeDrawing(count, "generated.svg");
    SVGSaver saver;
    const bool saved = saver.SaveTo(project, argv[2]) != 0;
    DeleteDrawing(project);
    if (!saved) {
        std::fprintf(stderr, "%s\n", saver.GetError().c_str());
        return 1;
    }
    return 0;
}
