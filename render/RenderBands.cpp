/*
 * Splits a picture's rows into bands and paints them at the same time through views that share its
 * pixels. PaintInBands cuts the rows with BandRows, makes one view per band and hands them to
 * RunOnThreads. Once every band has ended, the views' dirty rectangles are merged into the target.
 */
#include "render/RenderBands.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "render/RenderBuffer.h"
#include "render/WorkerPool.h"

namespace {

// Below this many pixels a picture is painted before threads would start.
constexpr int64_t kMinThreadedPixels = 256 * 256;

} // namespace

int32_t CoreCount()
{
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    static const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

int32_t RenderBandCount(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height < kMinThreadedPixels) return 1;
    // With 16 cores and 300 rows this is min(16, 8, 4) = 4. A wide picture of 40 rows gives 40 /
    // 64 = 0, which the outer max lifts to 1.
    return std::max(1, std::min({CoreCount(), kMaxRenderBands, height / kMinBandRows}));
}

void RunOnThreads(int32_t count, const std::function<void(int32_t index)>& work)
{
    if (count <= 1) {
        if (count == 1) work(0);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
    WorkerPool::Shared().Run(count, work, failures);
    // Goes by index, so of several failures the lowest index is thrown, whichever came first in
    // time.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void BandRows(int32_t height, int32_t count, int32_t index, int32_t& top, int32_t& bottom)
{
    // One band's bottom is the next one's top by the same formula, so no row is lost or painted
    // twice: 10 rows in 3 bands give 0-3, 3-6 and 6-10.
    top = static_cast<int32_t>(int64_t(height) * index / count);
    bottom = static_cast<int32_t>(int64_t(height) * (index + 1) / count);
}

void PaintInBands(RenderBuffer& target, int32_t bandCount,
                  const std::function<void(RenderBuffer& view, int32_t top, int32_t bottom)>& paint)
{
    const int32_t height = target.GetHeight();
    const int32_t count = std::max(1, std::min(bandCount, height));
    if (count == 1) {
        paint(target, 0, height);
        return;
    }
    std::vector<std::unique_ptr<RenderBuffer>> views(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t top, bottom;
        BandRows(height, count, i, top, bottom);
        views[size_t(i)] = std::make_unique<RenderBuffer>(target, top, bottom);
    }
    std::exception_ptr failure;
    try {
        RunOnThreads(count, [&](int32_t i) {
            RenderBuffer& view = *views[size_t(i)];
            paint(view, view.GetBandTop(), view.GetBandBottom());
        });
    } catch (...) {
        // Held back so that the rows already painted still reach the target's dirty rectangle
        // below.
        failure = std::current_exception();
    }
    for (const auto& view : views)
        target.AddDirtyRect(view->GetDirtyRect());
    if (failure) std::rethrow_exception(failure);
}
