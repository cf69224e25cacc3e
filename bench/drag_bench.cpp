// Dragging one rectangle on a 1920 x 1080 canvas: each mouse move takes the
// canvas's whole input road (event, snapping, tool, result, compose from the
// prepared buffers, copy into the window). The cost of a move must not grow
// with the drawing, and must stay within a few whole-buffer copies; one full
// render of the drawing and three plain memcpy's of a canvas-sized ARGB
// buffer are measured in the same run to compare with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <memory>
#include <vector>

#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "app/Display.h"
#include "tools/DisplayTools.h"
#include "ui/PrivateIds.h"
#include "app/RenderCompose.h"
#include "model/GL_Filler.h"
#include "model/GL_HLine.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "app/PixelCopyHook.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"
#include "render/RenderBuffer.h"
#include "tools/BaseTool.h"
#include "tools/ToolInput.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kMovesPerDrag = 200;
constexpr int32_t kDragToolIndex = TOOLINDEX_ALIGN; // a slot of its own for the bench's tool

// ------------------------------------------------------------ the application

struct BenchAppData {
    ApplicationData app;
};

IPTR BenchAppDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<BenchAppData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case OM_DISPOSE: FreeWorkBuffers(d->app); return DoSuperMethodA(cl, obj, msg);
    case MUIM_Application_AllocBuffers: return AllocWorkBuffers(d->app, msg);
    case MUIM_Application_Render: return ComposeRender(d->app, msg);
    case MUIM_ObjectWindow_GetTemplate:
    case MUIM_ObjectWindow_ObjectAdded:
    case MUIM_ObjectWindow_ObjectRemoved:
    case MUIM_Application_ShowToolOptions: return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// ------------------------------------------------------------ the tool

// Grabs one rectangle with a click and moves it with the pointer, as the
// edit tool moves an object: the click prepares the drawing around it, each
// move changes it.
class DragTool : public BaseTool {
public:
    static GL_Rectangle* target;

    ToolResult HandleInput(ToolEvent* event, SnapCandidate*) override
    {
        if (IsClick(event)) {
            grabbed = true;
            last = {event->x, event->y};
            return ToolResult::With(TOOLRES_REDRAW_OBJECT, target);
        }
        if (!IsMove(event) || !grabbed)
            return {};
        const double dx = event->x - last.x;
        const double dy = event->y - last.y;
        last = {event->x, event->y};
        const Point p1 = target->GetP1();
        const Point p2 = target->GetP2();
        target->SetCorner1(p1.x + dx, p1.y + dy);
        target->SetCorner2(p2.x + dx, p2.y + dy);
        return ToolResult::With(TOOLRES_CHANGED, target);
    }

private:
    bool grabbed = false;
    Point last;
};

GL_Rectangle* DragTool::target = nullptr;

BaseTool* MakeDragTool()
{
    return new DragTool;
}

// ------------------------------------------------------------ the scene

// Deterministic pseudo-random numbers, so every run draws the same drawing.
struct Lcg {
    uint32_t state = 4242;
    double Next(double lo, double hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    }
};

GL_Rectangle* AddRectangle(GL_Project* project, double x, double y, double w, double h, uint32_t line,
                           uint32_t fill)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetCorner1(x, y);
    rectangle->SetCorner2(x + w, y + h);
    LineStyle style = rectangle->GetStyle();
    style.width = 0.5;
    style.color = line;
    rectangle->SetStyle(style);
    if (fill)
        rectangle->SetFiller((new GL_Filler)->SetColor(fill));
    project->Add(rectangle);
    return rectangle;
}

// A canvas filling a 1920 x 1080 window, its page as large as the canvas
// (480 x 270 mm at 4 pixels per millimetre), holding count rectangles and
// guides construction lines across it; the rectangle in the middle of the
// drawing order is grabbed, so that half of the drawing lies below it and
// half above.
class Scene {
public:
    Scene(int count, int guides)
    {
        CreateClasses();
        RegisterToolFactory(kDragToolIndex, &MakeDragTool);
        static MUI_CustomClass* appClass =
            MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(BenchAppData), BenchAppDispatcher);
        app = NewObject(appClass->mcc_Class, nullptr, MUIA_Application_Base, "PENUMBRIXBENCH", TAG_DONE);
        canvas = NewObject(FindClass("Display"), nullptr, MUIA_Display_BufferWidth, kWidth,
                           MUIA_Display_BufferHeight, kHeight, TAG_DONE);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, kWidth, MUIA_Window_Height, kHeight,
                               MUIA_Window_RootObject, canvas, TAG_DONE);
        DoMethod(app, OM_ADDMEMBER, window);
        display = Display::Of(canvas);
        GL_Project* project = display->GetProject();
        project->SetX2(480.0);
        project->SetY2(270.0);
        Lcg rnd;
        for (int i = 0; i < count; ++i) {
            const double x = rnd.Next(2, 460), y = rnd.Next(2, 250);
            const uint32_t line = 0xFF000000u | uint32_t(rnd.Next(0, 0xFFFFFF));
            const uint32_t fill = (i % 2) ? 0xC0000000u | uint32_t(rnd.Next(0, 0xFFFFFF)) : 0;
            GL_Rectangle* r = AddRectangle(project, x, y, rnd.Next(3, 15), rnd.Next(3, 15), line, fill);
            if (i == count / 2)
                target = r;
        }
        // Level, plumb and slanting guides through points all over the page.
        for (int i = 0; i < guides; ++i) {
            auto* guide = new GL_HLine;
            guide->SetPoint(rnd.Next(0, 480), rnd.Next(0, 270));
            guide->SetAngle(i % 3 == 0 ? 0.0 : i % 3 == 1 ? 1.570796327 : rnd.Next(0, 3.1));
            project->AddConstructionLine(guide);
        }
        // The grabbed one sits in the middle of the canvas.
        target->SetCorner1(235, 130);
        target->SetCorner2(245, 140);
        set(window, MUIA_Window_Open, TRUE);
        DoMethod(canvas, MUIM_Display_SetTool, kDragToolIndex);
    }
    ~Scene()
    {
        MUI_DisposeObject(app);
        RegisterToolFactory(kDragToolIndex, nullptr);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Deliver(ULONG eventClass, UWORD code, double xmm, double ymm)
    {
        IntuiMessage message{};
        message.Class = eventClass;
        message.Code = code;
        message.MouseX = WORD(_mleft(canvas) + display->GetRenderBuffer()->ToPixelX(xmm));
        message.MouseY = WORD(_mtop(canvas) + display->GetRenderBuffer()->ToPixelY(ymm));
        mui::DeliverInput(window, message);
    }

    // A click on the rectangle grabs it: the drawing below and above it is
    // prepared once.
    void Grab()
    {
        DragTool::target = target;
        start = target->GetCentre();
        Deliver(IDCMP_MOUSEBUTTONS, SELECTDOWN, start.x, start.y);
    }

    // Moves the grabbed rectangle 200 times, there and back.
    void Drag()
    {
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            const int step = i <= kMovesPerDrag / 2 ? i : kMovesPerDrag - i;
            Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, start.x + 0.5 * step, start.y + 0.25 * step);
        }
    }

    // The snapping alone for the same pointer positions.
    void SnapOnly()
    {
        ToolEvent event;
        event.scale = display->GetRenderBuffer()->GetScale();
        event.display = nullptr;
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            const int step = i <= kMovesPerDrag / 2 ? i : kMovesPerDrag - i;
            event.x = start.x + 0.5 * step;
            event.y = start.y + 0.25 * step;
            benchmark::DoNotOptimize(display->GetSnapEngine()->Snap(&event));
        }
    }

    // The render road alone for the same moves: the rectangle moved, laid
    // together with the prepared buffers and copied into the window.
    void ComposeOnly()
    {
        Object* application = _app(canvas);
        Point at = start;
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            const int step = i <= kMovesPerDrag / 2 ? i : kMovesPerDrag - i;
            const Point to{start.x + 0.5 * step, start.y + 0.25 * step};
            const Point p1 = target->GetP1(), p2 = target->GetP2();
            target->SetCorner1(p1.x + to.x - at.x, p1.y + to.y - at.y);
            target->SetCorner2(p2.x + to.x - at.x, p2.y + to.y - at.y);
            at = to;
            DoMethod(application, MUIM_Application_Render, canvas, display->GetProject(), target,
                     MUIV_Application_Render_Drag);
        }
    }

    void FullRender() { DoMethod(canvas, MUIM_Display_Refresh); }

private:
    Object* app = nullptr;
    Object* window = nullptr;
    Object* canvas = nullptr;
    Display* display = nullptr;
    GL_Rectangle* target = nullptr;
    Point start;
};

Scene& SceneOf(int count, int guides = 0)
{
    static bool prepared = [] {
        mui::headless::Reset();
        mui::headless::SetScreenSize(kWidth, kHeight);
        InitPixelCopyHook();
        return true;
    }();
    (void)prepared;
    static std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
    // One scene at a time: the work buffers are the application's.
    const std::pair<int, int> key{count, guides};
    if (!scenes.count(key)) {
        scenes.clear();
        scenes[key] = std::make_unique<Scene>(count, guides);
    }
    return *scenes[key];
}

// Mean times of the last run of each measurement, in nanoseconds.
std::map<std::string, double> means;

template <typename F>
void Measure(benchmark::State& state, const std::string& name, double perIteration, F body)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    }
    if (state.iterations() > 0)
        means[name] = total / double(state.iterations()) / perIteration;
}

void BM_Grab(benchmark::State& state)
{
    Scene& scene = SceneOf(int(state.range(0)));
    Measure(state, "grab" + std::to_string(state.range(0)), 1, [&] { scene.Grab(); });
}
BENCHMARK(BM_Grab)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DragMove(benchmark::State& state)
{
    const int count = int(state.range(0));
    Scene& scene = SceneOf(count);
    scene.Grab();
    Measure(state, "move" + std::to_string(count), kMovesPerDrag, [&] { scene.Drag(); });
    state.SetItemsProcessed(state.iterations() * kMovesPerDrag);
    state.counters["us_per_move"] = means["move" + std::to_string(count)] / 1000.0;
}
BENCHMARK(BM_DragMove)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same drag over 10,000 rectangles and this many construction lines,
// which the canvas paints across the view and snaps to.
constexpr int kGuides = 1000;

void BM_DragMoveWithGuides(benchmark::State& state)
{
    const int count = int(state.range(0));
    Scene& scene = SceneOf(count, kGuides);
    scene.Grab();
    Measure(state, "moveguides", kMovesPerDrag, [&] { scene.Drag(); });
    state.SetItemsProcessed(state.iterations() * kMovesPerDrag);
    state.counters["us_per_move"] = means["moveguides"] / 1000.0;
}
BENCHMARK(BM_DragMoveWithGuides)->Arg(10000)->Unit(benchmark::kMillisecond);

// The share of a move that the snapping engine takes: it asks every object
// of the drawing on every move.
void BM_SnapPerMove(benchmark::State& state)
{
    const int count = int(state.range(0));
    Scene& scene = SceneOf(count);
    scene.Grab();
    Measure(state, "snap" + std::to_string(count), kMovesPerDrag, [&] { scene.SnapOnly(); });
    state.counters["us_per_move"] = means["snap" + std::to_string(count)] / 1000.0;
}
BENCHMARK(BM_SnapPerMove)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The share of the render road: compose from the prepared buffers and copy
// into the window.
void BM_ComposePerMove(benchmark::State& state)
{
    const int count = int(state.range(0));
    Scene& scene = SceneOf(count);
    scene.Grab();
    Measure(state, "compose" + std::to_string(count), kMovesPerDrag, [&] { scene.ComposeOnly(); });
    state.counters["us_per_move"] = means["compose" + std::to_string(count)] / 1000.0;
}
BENCHMARK(BM_ComposePerMove)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FullRender(benchmark::State& state)
{
    Scene& scene = SceneOf(int(state.range(0)));
    Measure(state, "full" + std::to_string(state.range(0)), 1, [&] { scene.FullRender(); });
}
BENCHMARK(BM_FullRender)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ThreeBufferMemcpy(benchmark::State& state)
{
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<uint8_t> from(bytes, 0x5a);
    std::vector<uint8_t> to[3] = {std::vector<uint8_t>(bytes), std::vector<uint8_t>(bytes),
                                  std::vector<uint8_t>(bytes)};
    Measure(state, "memcpy3", 1, [&] {
        for (auto& target : to) {
            std::memcpy(target.data(), from.data(), bytes);
            benchmark::DoNotOptimize(target.data());
        }
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes) * 3);
}
BENCHMARK(BM_ThreeBufferMemcpy)->Unit(benchmark::kMicrosecond);

// Registered last, so it runs after the others: the figures side by side.
void BM_Summary(benchmark::State& state)
{
    for (auto _ : state) {
    }
    const double small = means["move100"], large = means["move10000"];
    const double full = means["full10000"], copies = means["memcpy3"];
    if (small <= 0 || large <= 0 || full <= 0 || copies <= 0)
        return;
    const double snapSmall = means["snap100"], snapLarge = means["snap10000"];
    std::printf("\nDrag on a %d x %d canvas, %d moves per drag:\n", kWidth, kHeight, kMovesPerDrag);
    std::printf("  mean cost per move,    100 objects: %9.1f us  (snapping %.1f us of it)\n", small / 1000.0,
                snapSmall / 1000.0);
    std::printf("  mean cost per move, 10,000 objects: %9.1f us  (snapping %.1f us of it)\n", large / 1000.0,
                snapLarge / 1000.0);
    std::printf("  growth 10,000 / 100 objects:        %9.2f  (must stay under 1.5)\n", large / small);
    if (const double guided = means["moveguides"]; guided > 0)
        std::printf("  per move, 10,000 objects, %d guides: %7.1f us  (growth over 100 objects %.2f)\n", kGuides,
                    guided / 1000.0, guided / small);
    const double composeSmall = means["compose100"], composeLarge = means["compose10000"];
    std::printf("  render road per move (compose, copy): %7.1f us /    100, %7.1f us / 10,000 objects: growth %.2f\n",
                composeSmall / 1000.0, composeLarge / 1000.0, composeLarge / composeSmall);
    std::printf("  grab (prepare), 10,000 objects:     %9.1f us\n", means["grab10000"] / 1000.0);
    std::printf("  one full render,    10,000 objects: %9.1f us  (a move costs %.3f of it)\n", full / 1000.0,
                large / full);
    std::printf("  three %d x %d ARGB memcpy's:     %9.1f us  (a move costs %.2f of them; must stay within 4)\n",
                kWidth, kHeight, copies / 1000.0, large / copies);
    state.counters["growth"] = large / small;
    state.counters["move_per_full_render"] = large / full;
    state.counters["move_per_3memcpy"] = large / copies;
}
BENCHMARK(BM_Summary)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
