/*
 * Keeps solid blends in one list shared by all objects, each object owning the consecutive range
 * from first to end, so its spans must be added before the next BeginObject. Replay walks an
 * object's range in the order recorded and cuts each span to the asked rectangle.
 */
#include "render/SpanRecord.h"

#include <algorithm>

#include "render/SolidSpanBlend.h"

size_t SpanRecord::BeginObject()
{
    objects.push_back(Object{spans.size(), spans.size(), false});
    return objects.size() - 1;
}

void SpanRecord::MarkDirect()
{
    if (!objects.empty()) objects.back().direct = true;
}

void SpanRecord::AddRun(int32_t x, int32_t y, uint32_t count, const uint8_t colour[4], uint8_t cover)
{
    if (objects.empty() || objects.back().direct || count == 0) return;
    spans.push_back(Span{x, y, count, kOneCover, {colour[0], colour[1], colour[2], colour[3]}, cover});
    objects.back().end = spans.size();
}

void SpanRecord::AddSpan(int32_t x, int32_t y, uint32_t count, const uint8_t colour[4], const uint8_t* coverage)
{
    if (objects.empty() || objects.back().direct || count == 0) return;
    // A span of one coverage (a shape that covers the view, the inside of a
    // wide fill) blends as a run does.
    if (std::all_of(coverage + 1, coverage + count, [&](uint8_t c) { return c == coverage[0]; })) {
        AddRun(x, y, count, colour, coverage[0]);
        return;
    }
    // The start in covers is read before the coverages are appended, so it points at the first of
    // them.
    spans.push_back(Span{x, y, count, uint32_t(covers.size()), {colour[0], colour[1], colour[2], colour[3]}, 0});
    covers.insert(covers.end(), coverage, coverage + count);
    objects.back().end = spans.size();
}

void SpanRecord::Replay(size_t object, uint8_t* pixels, int32_t stride, int32_t top, int32_t bottom, int32_t left,
                        int32_t right) const
{
    const Object& o = objects[object];
    for (size_t i = o.first; i < o.end; ++i) {
        const Span& s = spans[i];
        if (s.y < top || s.y >= bottom) continue;
        const int32_t from = std::max(s.x, left);
        // Summed in 64 bits, as x plus count can exceed int32_t. A span at x = -5 of 20 pixels,
        // cut to columns 0 to 10, paints 10 pixels and starts at its coverage 5.
        const int32_t to = int32_t(std::min<int64_t>(int64_t(s.x) + s.count, right));
        if (from >= to) continue;
        uint8_t* at = pixels + size_t(s.y) * size_t(stride) + 4 * size_t(from);
        if (s.covers == kOneCover)
            BlendSolidRun(at, size_t(to - from), s.colour, s.cover);
        else
            BlendSolidSpan(at, size_t(to - from), s.colour, covers.data() + s.covers + (from - s.x));
    }
}
