#pragma once

#include <cstdint>
#include <functional>

class RenderBuffer;

// Painting a large picture on several threads: the buffer is cut into
// horizontal bands of about equal height, and each band is painted on a
// thread of its own through a band view of the buffer (RenderBuffer's view
// constructor). Each view paints the whole picture but changes only its own
// rows, each exactly as painting the whole buffer on one thread would, so
// the result is the same byte for byte.
//
// The work functions run at the same time on several threads: they may only
// read what they share (the drawing), and whatever the objects compute
// lazily while they paint must be ready before the threads start.

constexpr int32_t kMaxRenderBands = 8;
constexpr int32_t kMinBandRows = 64;

// The cores of this machine, at least one: asked of the system once, since
// asking reads files of the kernel each time.
int32_t CoreCount();

// The number of bands worth it for a picture of that size on this machine:
// one for small pictures, else one per core up to kMaxRenderBands, and never
// bands lower than kMinBandRows.
int32_t RenderBandCount(int32_t width, int32_t height);

// Runs work(0) .. work(count - 1) at the same time as far as there are
// threads: work(0) on the calling thread, the others on the threads the
// program keeps for this (render/WorkerPool.h), and on the calling thread
// whatever none of them has taken; returns when all have ended. The first
// exception any of them threw is thrown again then.
void RunOnThreads(int32_t count, const std::function<void(int32_t index)>& work);

// The rows [top, bottom) of band index of count bands over height rows.
void BandRows(int32_t height, int32_t count, int32_t index, int32_t& top, int32_t& bottom);

// Paints target through bandCount band views (at least one, at most one per
// row), paint(view, top, bottom) once per band with its rows, each on a
// thread of its own (RunOnThreads). Afterwards target's dirty rectangle is
// the union of its own and the views'; after an exception the pixels are
// partly painted.
void PaintInBands(RenderBuffer& target, int32_t bandCount,
                  const std::function<void(RenderBuffer& view, int32_t top, int32_t bottom)>& paint);
