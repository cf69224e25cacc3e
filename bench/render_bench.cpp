// Rendering cost: a drawing of many mixed primitives into a screen-sized
// buffer, and the whole-buffer copies the canvas makes on every drag step
// (CopyFrom, Composite), measured against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/RenderBuffer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kObjects = 10000;

// Deterministic pseudo-random numbers, so every run draws the same drawing.
struct Lcg {
    uint32_t state = 12345;
    // The upper 24 bits of the state divided by 2^24 give a fraction in [0, 1), so lo can come up
    // but hi is left out. The low 8 bits are dropped because they repeat in short cycles in a
    // generator of this kind.
    double Next(double lo, double hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    }
};

// kKinds must stay last: it is the number of kinds and the modulus that deals them out in turn.
enum Kind { kLine, kPolygon, kCircle, kEllipse, kArc, kBezier, kSpline, kRegular, kKinds };

struct Primitive {
    Kind kind;
    // p[0] is the centre and p[1] to p[5] are points scattered around it by up to size in each
    // direction.
    Point p[6];
    double size;
    LineStyle style;
    bool filled;
    uint32_t fill;
};

std::vector<Primitive> MakeDrawing()
{
    Lcg rnd;
    std::vector<Primitive> drawing(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        Primitive& o = drawing[i];
        o.kind = Kind(i % kKinds);
        const double cx = rnd.Next(10, 470), cy = rnd.Next(10, 260);
        o.size = rnd.Next(2, 12);
        // Braces evaluate x before y, so the order of the random draws is fixed. p[0] takes its
        // two draws as well before it is overwritten with the centre.
        for (Point& q : o.p) q = Point{cx + rnd.Next(-o.size, o.size), cy + rnd.Next(-o.size, o.size)};
        o.p[0] = Point{cx, cy};
        o.style.width = rnd.Next(0.1, 1.0);
        o.style.join = i % 3;
        o.style.cap = i % 2;
        o.style.color = 0xFF000000u | uint32_t(rnd.Next(0, 0xFFFFFF));
        if (i % 7 == 0) {
            o.style.dashes[0] = 3;
            o.style.dashes[1] = 2;
        }
        // With eight kinds dealt in turn, an even i means an even kind: lines, circles, arcs and
        // splines are marked as filled, and Draw leaves out the lines.
        o.filled = i % 2 == 0;
        // Drawn for unfilled objects too, so the random sequence does not depend on the flag.
        o.fill = 0xC0000000u | uint32_t(rnd.Next(0, 0xFFFFFF));
    }
    return drawing;
}

// The shape is added once and serves both calls: Fill comes first so that the stroke lies on top
// of it.
void Draw(RenderBuffer& rb, const Primitive& o)
{
    switch (o.kind) {
    case kLine: rb.AddLine(o.p[1].x, o.p[1].y, o.p[2].x, o.p[2].y); break;
    case kPolygon: rb.AddPolyline(o.p + 1, 5, 1); break;
    case kCircle: rb.AddCircle(o.p[0].x, o.p[0].y, o.size); break;
    case kEllipse: rb.AddEllipse(o.p[0].x, o.p[0].y, o.size / 2, o.size, 0.4); break;
    case kArc: rb.AddArc(1, o.p[0].x, o.p[0].y, o.size / 2, o.size, 0.3, 2.5, 0.2); break;
    case kBezier: rb.AddBezier(o.p + 1, 4); break;
    case kSpline: rb.AddSpline(o.p + 1, 5, 0); break;
    case kRegular: rb.AddRegularPolygon(&o.p[0], o.p + 1, 2, 5); break;
    default: break;
    }
    if (o.filled && o.kind != kLine) rb.Fill(o.fill);
    rb.Stroke(&o.style);
}

void BM_RenderMixedDrawing(benchmark::State& state)
{
    const std::vector<Primitive> drawing = MakeDrawing();
    RenderBuffer rb(kWidth, kHeight);
    for (auto _ : state) {
        // Clearing is part of the timed work, and it makes each iteration start from the same
        // white picture.
        rb.Clear(0xFFFFFFFF);
        for (const Primitive& o : drawing) Draw(rb, o);
        benchmark::DoNotOptimize(rb.GetPixels());
    }
    // The inverted rate is seconds per object: 50 iterations in 2.5 s are 500000 objects, or 5
    // microseconds each.
    state.counters["per_object"] = benchmark::Counter(double(state.iterations()) * kObjects,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderMixedDrawing)->Unit(benchmark::kMillisecond);

// Seconds per copy of the buffer's bytes with memcpy, on this machine now.
double MemcpySeconds(size_t bytes)
{
    // Filling both vectors touches their memory before the clock starts, so first-use page costs
    // stay out of the figure.
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    using Clock = std::chrono::steady_clock;
    int rounds = 0;
    const auto start = Clock::now();
    auto now = start;
    // The body runs at least once, so rounds is never zero in the division below.
    do {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        ++rounds;
        now = Clock::now();
    } while (now - start < std::chrono::milliseconds(200));
    return std::chrono::duration<double>(now - start).count() / rounds;
}

// The cast comes first so that the product is computed in size_t: 1920 * 1080 * 4 = 8294400 bytes.
size_t BufferBytes() { return size_t(kWidth) * kHeight * 4; }

// Runs op in the benchmark loop, reporting GB/s and the time against memcpy.
template <class Op>
void MeasureBufferOp(benchmark::State& state, Op&& op)
{
    // Measured before the benchmark loop, so its 200 ms do not count towards the time of op.
    const double memcpySeconds = MemcpySeconds(BufferBytes());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state) op();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BufferBytes()));
    // A ratio of times per pass: 3 ms for op against 1.5 ms for memcpy gives 2.0.
    state.counters["vs_memcpy"] = (seconds / double(state.iterations())) / memcpySeconds;
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> a(BufferBytes(), 1), b(BufferBytes(), 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BufferBytes()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_CopyFrom(benchmark::State& state)
{
    RenderBuffer below(kWidth, kHeight), canvas(kWidth, kHeight);
    MeasureBufferOp(state, [&] {
        const DirtyRect r = canvas.CopyFrom(&below, 0);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(BM_CopyFrom)->Unit(benchmark::kMicrosecond);

// Source alpha: 0 (transparent, the common case of an object buffer),
// 255 (opaque) and 128 (blended).
void BM_Composite(benchmark::State& state)
{
    const uint32_t alpha = uint32_t(state.range(0));
    RenderBuffer canvas(kWidth, kHeight), object(kWidth, kHeight);
    canvas.Clear(0xFFFFFFFF);
    // Red is half of alpha: 128 gives 0x80400000 and 255 gives 0xFF7F0000.
    object.Clear((alpha << 24) | (alpha == 0 ? 0 : (alpha / 2) << 16));
    object.AddDirtyRect(DirtyRect{0, 0, kWidth, kHeight});
    // The canvas is not cleared between passes, so each one composites over the result of the
    // last.
    MeasureBufferOp(state, [&] {
        canvas.Composite(&object);
        benchmark::DoNotOptimize(canvas.GetPixels());
    });
}
BENCHMARK(BM_Composite)->Arg(0)->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
