// Cost of one snap (SnapEngine::Snap) over drawings of mixed objects, with
// the pointer in empty space and near objects. Runs for every mouse move.
//
// The drawing mixes plain boxes (the nine handles of the object root) and
// closed four-point polygons (points, sides and handles). Further shape kinds
// can be added to MakeDrawing as they become common in drawings.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/GL_List.h"
#include "model/GL_Polygon.h"
#include "model/SnapEngine.h"
#include "tools/ToolEvent.h"

namespace {

// A drawing of `count` objects on a grid of 10 mm cells, in ten layers.
struct Drawing {
    GL_List root;
    std::vector<std::unique_ptr<GL_List>> layers;
    std::vector<std::unique_ptr<GL_Object>> objects;
};

std::unique_ptr<Drawing> MakeDrawing(int count)
{
    auto d = std::make_unique<Drawing>();
    for (int l = 0; l < 10; ++l) {
        d->layers.push_back(std::make_unique<GL_List>());
        d->root.Add(d->layers.back().get());
    }
    const int perRow = 100;
    for (int i = 0; i < count; ++i) {
        double x = (i % perRow) * 10.0;
        double y = (i / perRow) * 10.0;
        std::unique_ptr<GL_Object> o;
        if (i % 2 == 0) {
            o = std::make_unique<GL_Object>();
            o->SetP1(x, y);
            o->SetP2(x + 6.0, y + 4.0);
        } else {
            auto p = std::make_unique<GL_Polygon>();
            p->AddPoint(x, y);
            p->AddPoint(x + 6.0, y + 1.0);
            p->AddPoint(x + 5.0, y + 5.0);
            p->AddPoint(x + 1.0, y + 4.0);
            p->SetClosed(1);
            o = std::move(p);
        }
        d->layers[i % 10]->Add(o.get());
        d->objects.push_back(std::move(o));
    }
    return d;
}

void RunSnap(benchmark::State& state, double px, double py)
{
    auto drawing = MakeDrawing(static_cast<int>(state.range(0)));
    SnapEngine engine(&drawing->root);
    ToolEvent ev;
    ev.scale = 4.0;
    uint32_t found = 0;
    for (auto _ : state) {
        ev.x = px;
        ev.y = py;
        SnapCandidate* c = engine.Snap(&ev);
        found += c->kind != 0;
        benchmark::DoNotOptimize(c);
    }
    state.counters["caught"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Between the cells: nothing within the radius.
void BM_SnapEmptySpace(benchmark::State& state)
{
    RunSnap(state, 8.0, 7.5);
}

// On a corner of an object: points, sides and handles compete.
void BM_SnapNearObjects(benchmark::State& state)
{
    RunSnap(state, 10.2, 0.3);
}

} // namespace

BENCHMARK(BM_SnapEmptySpace)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SnapNearObjects)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
