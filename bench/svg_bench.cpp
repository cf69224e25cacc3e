// Writing and reading a drawing of 10,000 mixed objects as SVG, against
// expat alone parsing the same text with empty callbacks.
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>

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
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"

namespace {

// Builds one fixed drawing by arithmetic on the object index, then times the saver that turns it
// into text and the reader that turns the text back into a drawing. The text is made once and
// shared, so the reader and bare expat work on identical bytes. Drawings are freed by hand: each
// project, whether built here or filled by the reader, has to end in DeleteDrawing.
constexpr int kObjects = 10000;

// Frees from the inside out: the objects of a layer, the layer, then the project. The cast
// requires every direct child of the project to be a layer.
void DeleteDrawing(GL_Project* project)
{
    project->DeleteFiller();
    // Copied first, because RemoveAll empties the list that the loop would otherwise walk.
    std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
    // The qualified name calls the plain list version, even if the project has a RemoveAll of its
    // own.
    project->GL_List::RemoveAll();
    for (GL_Object* object : layers) {
        auto* layer = static_cast<GL_Layer*>(object);
        std::vector<GL_Object*> children(layer->GetChildren().begin(), layer->GetChildren().end());
        layer->RemoveAll();
        for (GL_Object* child : children)
            delete child;
        delete layer;
    }
    delete project;
}

// The index alone decides kind, place and shape, so each run gets the same drawing. Object 1234
// sits at x = 34 * 2.0 = 68, y = 12 * 2.5 = 30, and 1234 % 9 = 1 makes it a rectangle. The last of
// 10,000 starts at 198, 247.5, inside the 210 by 297 page. The caller owns the result.
GL_Object* MakeObject(int i)
{
    const double x = (i % 100) * 2.0;
    const double y = (i / 100) * 2.5;
    switch (i % 9) {
    case 0: {
        auto* line = new GL_Line();
        line->SetStart(x, y);
        line->SetEnd(x + 1.5, y + 0.75);
        return line;
    }
    case 1: {
        auto* rectangle = new GL_Rectangle();
        rectangle->SetAngle((i % 4) * 0.2);
        rectangle->SetCorner1(x, y);
        rectangle->SetCorner2(x + 1.8, y + 1.2);
        return rectangle;
    }
    case 2: {
        auto* polygon = new GL_Polygon();
        // Odd points reach twice as far in x but not in y, which gives a jagged outline instead of
        // a regular one.
        for (int k = 0; k < 8; ++k)
            polygon->AddPoint(x + std::cos(k * 0.8) * (1 + k % 2), y + std::sin(k * 0.8));
        polygon->SetClosed(i % 2);
        return polygon;
    }
    case 3: {
        auto* regPoly = new GL_RegPoly();
        regPoly->SetCentre(x, y);
        regPoly->AddPoint(x + 1, y);
        regPoly->AddPoint(x + 0.4, y + 0.2);
        regPoly->SetSegments(5);
        return regPoly;
    }
    case 4: {
        auto* bezier = new GL_Bezier();
        for (Point p : {Point{x, y}, Point{x + 0.3, y + 1}, Point{x + 1.2, y - 1}, Point{x + 1.5, y}})
            bezier->AddPoint(p.x, p.y);
        return bezier;
    }
    case 5: {
        auto* spline = new GL_Spline();
        for (int k = 0; k < 6; ++k)
            spline->AddPoint(x + k * 0.3, y + (k % 2) * 0.5);
        spline->SetClosed(i % 2);
        return spline;
    }
    case 6: {
        auto* circle = new GL_Circle();
        circle->MoveCentreTo(x, y);
        circle->SetRadius(0.8);
        return circle;
    }
    case 7: {
        auto* ellipse = new GL_Ellipse();
        ellipse->MoveCentreTo(x, y);
        ellipse->SetRadiusX(0.9);
        ellipse->SetRadiusY(0.4);
        ellipse->SetTilt(0.3);
        return ellipse;
    }
    default: {
        auto* arc = new GL_Arc();
        arc->SetArcCentre(x, y);
        arc->SetRadiusX(0.9);
        arc->SetRadiusY(0.6);
        arc->SetStartAngle(0.5);
        arc->SetEndAngle(4.0);
        arc->SetDirection(ARCDIR_INCREASING);
        arc->SetClosure(i % 3);
        return arc;
    }
    }
}

GL_Project* MixedDrawing()
{
    auto* project = new GL_Project("bench.svg", 210.0, 297.0);
    LineStyle dashed;
    dashed.width = 0.35;
    dashed.join = LINEJOIN_SHARP;
    dashed.color = 0xff336699u;
    dashed.dashes[0] = 3.0;
    dashed.dashes[1] = 1.0;
    dashed.dashes[2] = 0.0;
    for (int i = 0; i < kObjects; ++i) {
        // New layers start at 2500, 5000 and 7500; index 0 is left out, so the first 2500 objects
        // go in without one being added.
        if (i % 2500 == 0 && i > 0)
            project->AddNewLayer();
        GL_Object* object = MakeObject(i);
        // Nine kinds is a multiple of three, so this style falls only on lines, regular polygons
        // and circles.
        if (i % 3 == 0)
            object->SetStyle(dashed);
        // The product wraps at 32 bits and the shift leaves 24, so the colour bits never touch the
        // 0x80 alpha: i = 4 gives 0x8078dde6. A multiple of both 4 and 97, such as 388, takes this
        // branch and gets no gradient.
        if (i % 4 == 0)
            object->SetFiller((new GL_Filler())->SetColor(0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8)));
        else if (i % 97 == 0)
            object->SetFiller(new GL_GradientFiller());
        if (i % 10 == 0)
            object->SetName(("object " + std::to_string(i)).c_str());
        project->Add(object);
    }
    return project;
}

const std::string& MixedDrawingText()
{
    // Built on the first call and kept for the whole run. Callers fetch it before their loop, so
    // building it is not timed.
    static const std::string text = [] {
        GL_Project* project = MixedDrawing();
        SVGSaver saver;
        std::string svg = saver.SaveToText(project);
        DeleteDrawing(project);
        return svg;
    }();
    return text;
}

void BM_WriteSvg(benchmark::State& state)
{
    GL_Project* project = MixedDrawing();
    SVGSaver saver;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string svg = saver.SaveToText(project);
        // Kept for the total after the loop, where the size of one text is multiplied by the
        // iterations.
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["objects"] = kObjects;
    DeleteDrawing(project);
}
BENCHMARK(BM_WriteSvg)->Unit(benchmark::kMillisecond);

void EmptyStart(void*, const XML_Char*, const XML_Char**) {}
void EmptyEnd(void*, const XML_Char*) {}
void EmptyText(void*, const XML_Char*, int) {}

// A parser handles one document, so each call makes its own. The whole text goes in as a single
// final chunk, and its length has to fit an int.
void ParseWithExpatAlone(const std::string& text)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, EmptyStart, EmptyEnd);
    XML_SetCharacterDataHandler(parser, EmptyText);
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
}

void BM_ExpatAlone(benchmark::State& state)
{
    const std::string& text = MixedDrawingText();
    for (auto _ : state)
        ParseWithExpatAlone(text);
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ExpatAlone)->Unit(benchmark::kMillisecond);

// Reading into a fresh drawing; "vs_expat" is the reading time over the time
// expat alone takes for the same text, both measured in this run.
void BM_ReadSvg(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& text = MixedDrawingText();
    Clock::duration reading{};
    Clock::duration expatAlone{};
    for (auto _ : state) {
        // Creating the empty project stays out of the benchmark's time, as does the expat run and
        // the freeing below.
        state.PauseTiming();
        auto* project = new GL_Project("read.svg", 210.0, 297.0);
        state.ResumeTiming();
        // Taken by hand next to the benchmark's own timer, because the ratio needs reading and
        // expat as two separate sums.
        Clock::time_point start = Clock::now();
        SvgLoadResult result = LoadSvgText(text.data(), text.size(), project, nullptr);
        reading += Clock::now() - start;
        benchmark::DoNotOptimize(result.ok);
        state.PauseTiming();
        start = Clock::now();
        // Run in every iteration, right after the reading, so that a change in machine speed
        // during the run touches both sums.
        ParseWithExpatAlone(text);
        expatAlone += Clock::now() - start;
        DeleteDrawing(project);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
    // A ratio of sums over all iterations: 30 ms of reading against 10 ms of expat gives 3.
    state.counters["vs_expat"] = std::chrono::duration<double>(reading).count() /
                                 std::chrono::duration<double>(expatAlone).count();
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadSvg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
