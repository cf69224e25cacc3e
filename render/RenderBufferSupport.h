#pragma once

// What the parts of RenderBuffer share: its pixel formats and limits, and
// the small checks and conversions its surface, path, painting and marking
// code all use. Only RenderBuffer's own sources include it.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <unistd.h>

#include <agg_arc.h>
#include <agg_bezier_arc.h>
#include <agg_bounding_rect.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include "render/RenderBuffer.h"
#include "render/BandSweep.h"
#include "render/BezierFlattening.h"
#include "render/BlitTarget.h"
#include "render/BoundsTracker.h"
#include "render/ColorConversion.h"
#include "render/CompositeRow.h"
#include "render/ConstructionMarks.h"
#include "render/DashClipper.h"
#include "render/DashPattern.h"
#include "render/SolidBlendPixfmt.h"
#include "render/SolidScanlines.h"
#include "render/SplineSegments.h"

namespace render_buffer_support {

using PixelFormat = SolidBlendPixfmt;
using PremultipliedFormat = agg::pixfmt_argb32_pre;
using BaseRenderer = agg::renderer_base<PixelFormat>;
using PremultipliedRenderer = agg::renderer_base<PremultipliedFormat>;

constexpr double kTwoPi = 6.283185308;
constexpr double kPi = 3.141592654;
constexpr uint32_t kSlicerModeRange = 0x800000;
constexpr uint32_t kSlicerModeFullCircle = 0x1000000;
constexpr int32_t kSlicerIncreasing = 2;
constexpr int32_t kSlicerDecreasing = 1;
constexpr double kMiterLimit = RenderBuffer::kMiterLimit;

// Wider strokes make AGG's round joins and caps cost millions of vertices
// each, and no view shows the difference: such a stroke covers any screen.
constexpr double kWidestStrokePixels = 1048576.0; // 2^20

// How far beyond its path a stroke can reach, in half widths: round and
// bevel joins and caps stay within one; inner joins are mitred up to 1.01.
// Sharp joins reach up to the miter limit (one more where AGG falls back to
// a limited miter on a straight turn back).
constexpr double kStrokeReachRound = 3.0;
constexpr double kStrokeReachSharp = kMiterLimit + 2.0;

// Outlines of more vertices than this are measured for the bands by their
// box, not by their stroke.
constexpr unsigned kMeasuredStrokeVertices = 65536;

// Regular polygons precompute radius and direction of this many base points;
// further base points are worked out as they are drawn.
constexpr int32_t kRegularPolygonTable = 500;

inline bool Finite(double v) { return std::isfinite(v); }

// AGG's rasteriser keeps at most 1024 blocks of cells (64 MB); a band view
// keeps its share of them by its rows, and at least a quarter, so that the
// bands of one picture together take hardly more memory than the picture on
// one thread, and each band enough for any outline but the densest.
inline unsigned BandCellBlocks(int32_t height, int32_t top, int32_t bottom)
{
    constexpr unsigned kWholeBlocks = 1024;
    constexpr unsigned kFewestBlocks = 256;
    if (height <= 0 || bottom <= top) return kFewestBlocks;
    const double share = double(std::min(bottom, height) - std::max(top, 0)) / height;
    return std::max(kFewestBlocks, static_cast<unsigned>(kWholeBlocks * std::min(1.0, std::max(0.0, share))));
}

inline bool AllFinite(const Point* points, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        if (!Finite(points[i].x) || !Finite(points[i].y)) return false;
    return true;
}

// Pulls every vertex out of a pipeline that only watches them go by.
template <class VertexSource>
inline void DrainVertices(VertexSource& source)
{
    source.rewind(0);
    double x, y;
    while (!agg::is_stop(source.vertex(&x, &y))) {
    }
}

// A centre whose pixel does not fit an int32 cannot be truncated; a radius
// beyond that range would flatten into hundreds of thousands of points.
inline bool FitsPixelRange(double v)
{
    return Finite(v) && v > -2147483648.0 && v < 2147483647.0;
}

inline bool UsableRadius(double r) { return Finite(r) && r > 0.0 && r < 2147483647.0; }

inline size_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<size_t>::max();
    return static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
}

// Bytes of pixel memory for the size, or 0 when it cannot be addressed.
inline size_t PixelBytes(int32_t width, int32_t height, int32_t& strideOut)
{
    if (width < 0 || height < 0) return 0;
    const size_t stride = static_cast<size_t>(width) * 4 + 16;
    if (stride > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    const size_t rows = static_cast<size_t>(height);
    if (rows != 0 && stride > std::numeric_limits<size_t>::max() / rows) return 0;
    strideOut = static_cast<int32_t>(stride);
    return rows == 0 ? 1 : stride * rows;
}

inline agg::line_join_e JoinFor(int32_t join)
{
    switch (join) {
    case LINEJOIN_ROUND: return agg::round_join;
    case LINEJOIN_FLAT: return agg::bevel_join;
    default: return agg::miter_join;
    }
}

inline agg::line_cap_e CapFor(int32_t cap) { return cap == LINECAP_ROUND ? agg::round_cap : agg::butt_cap; }

template <class Stroker>
inline void ApplyStyle(Stroker& stroker, double widthPixels, const LineStyle& style)
{
    stroker.width(widthPixels);
    stroker.line_join(JoinFor(style.join));
    stroker.line_cap(CapFor(style.cap));
    stroker.miter_limit(kMiterLimit);
}

inline int32_t FloorToDirty(double v) { return TruncatePixel(std::floor(v)); }
inline int32_t CeilToDirty(double v) { return TruncatePixel(std::ceil(v)); }

// Brings arc angles into a range where AGG's angle normalisation (which
// steps by whole turns) ends quickly. More than two turns show nothing more
// than one turn with the same end, so the sweep keeps one turn and the rest.
inline void TameArcAngles(double& a1, double& a2)
{
    const double sweep = a2 - a1;
    if (std::fabs(sweep) > 2 * agg::pi * 2.0)
        a2 = a1 + std::fmod(sweep, agg::pi * 2.0) + std::copysign(agg::pi * 2.0, sweep);
    if (std::fabs(a1) > 1e6) {
        const double shift = a1 - std::fmod(a1, agg::pi * 2.0);
        a1 -= shift;
        a2 -= shift;
    }
}

} // namespace render_buffer_support
