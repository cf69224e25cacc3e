#include "render/RenderBuffer.h"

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

namespace {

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

bool Finite(double v) { return std::isfinite(v); }

// AGG's rasteriser keeps at most 1024 blocks of cells (64 MB); a band view
// keeps its share of them by its rows, and at least a quarter, so that the
// bands of one picture together take hardly more memory than the picture on
// one thread, and each band enough for any outline but the densest.
unsigned BandCellBlocks(int32_t height, int32_t top, int32_t bottom)
{
    constexpr unsigned kWholeBlocks = 1024;
    constexpr unsigned kFewestBlocks = 256;
    if (height <= 0 || bottom <= top) return kFewestBlocks;
    const double share = double(std::min(bottom, height) - std::max(top, 0)) / height;
    return std::max(kFewestBlocks, static_cast<unsigned>(kWholeBlocks * std::min(1.0, std::max(0.0, share))));
}

bool AllFinite(const Point* points, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        if (!Finite(points[i].x) || !Finite(points[i].y)) return false;
    return true;
}

// Pulls every vertex out of a pipeline that only watches them go by.
template <class VertexSource>
void DrainVertices(VertexSource& source)
{
    source.rewind(0);
    double x, y;
    while (!agg::is_stop(source.vertex(&x, &y))) {
    }
}

// A centre whose pixel does not fit an int32 cannot be truncated; a radius
// beyond that range would flatten into hundreds of thousands of points.
bool FitsPixelRange(double v)
{
    return Finite(v) && v > -2147483648.0 && v < 2147483647.0;
}

bool UsableRadius(double r) { return Finite(r) && r > 0.0 && r < 2147483647.0; }

size_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<size_t>::max();
    return static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
}

// Bytes of pixel memory for the size, or 0 when it cannot be addressed.
size_t PixelBytes(int32_t width, int32_t height, int32_t& strideOut)
{
    if (width < 0 || height < 0) return 0;
    const size_t stride = static_cast<size_t>(width) * 4 + 16;
    if (stride > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    const size_t rows = static_cast<size_t>(height);
    if (rows != 0 && stride > std::numeric_limits<size_t>::max() / rows) return 0;
    strideOut = static_cast<int32_t>(stride);
    return rows == 0 ? 1 : stride * rows;
}

agg::line_join_e JoinFor(int32_t join)
{
    switch (join) {
    case LINEJOIN_ROUND: return agg::round_join;
    case LINEJOIN_FLAT: return agg::bevel_join;
    default: return agg::miter_join;
    }
}

agg::line_cap_e CapFor(int32_t cap) { return cap == LINECAP_ROUND ? agg::round_cap : agg::butt_cap; }

template <class Stroker>
void ApplyStyle(Stroker& stroker, double widthPixels, const LineStyle& style)
{
    stroker.width(widthPixels);
    stroker.line_join(JoinFor(style.join));
    stroker.line_cap(CapFor(style.cap));
    stroker.miter_limit(kMiterLimit);
}

int32_t FloorToDirty(double v) { return TruncatePixel(std::floor(v)); }
int32_t CeilToDirty(double v) { return TruncatePixel(std::ceil(v)); }

// Brings arc angles into a range where AGG's angle normalisation (which
// steps by whole turns) ends quickly. More than two turns show nothing more
// than one turn with the same end, so the sweep keeps one turn and the rest.
void TameArcAngles(double& a1, double& a2)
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

} // namespace

// ---------------------------------------------------------------------------
// Construction

RenderBuffer::RenderBuffer(int32_t w, int32_t h)
{
    int32_t rowBytes = 0;
    const size_t bytes = PixelBytes(w, h, rowBytes);
    if (bytes == 0 || bytes > PhysicalMemoryBytes()) throw New{};
    pixels = new (std::nothrow) uint8_t[bytes];
    if (pixels == nullptr) throw New{};
    width = w;
    height = h;
    stride = rowBytes;
    dirty = DirtyRect{0, 0, width, height};
    bandBottom = height;
    rows.attach(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride);
    // Opaque white, spare row ends included, so no byte is ever undefined.
    std::memset(pixels, 0xFF, bytes);
    rasterizer.clip_box(0, 0, width, height);
}

RenderBuffer::RenderBuffer(RenderBuffer& whole, int32_t top, int32_t bottom)
    : rasterizer(BandCellBlocks(whole.height, top, bottom)), stride(whole.stride), width(whole.width), height(whole.height), offsetX(whole.offsetX),
      offsetY(whole.offsetY), scale(whole.scale), pixels(whole.pixels), ownsPixels(false),
      bandTop(std::max(0, std::min(top, whole.height))),
      bandBottom(std::max(bandTop, std::min(bottom, whole.height))), showConstruction(whole.showConstruction),
      dirty(whole.dirty)
{
    rows.attach(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride);
    // The clip box of the whole picture: the outline must make the same cells.
    rasterizer.clip_box(0, 0, width, height);
}

RenderBuffer::~RenderBuffer()
{
    if (ownsPixels) delete[] pixels;
}

// ---------------------------------------------------------------------------
// View transform

int32_t RenderBuffer::ToPixelX(double x) const
{
    const double v = x * scale - offsetX;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t RenderBuffer::ToPixelY(double y) const
{
    const double v = y * scale - offsetY;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double RenderBuffer::FromPixelX(int32_t px) const { return (px + offsetX) / scale; }
double RenderBuffer::FromPixelY(int32_t py) const { return (py + offsetY) / scale; }

RenderBuffer* RenderBuffer::SetView(double newOffsetX, double newOffsetY, double newScale)
{
    offsetX = newOffsetX;
    offsetY = newOffsetY;
    scale = newScale;
    return this;
}

void RenderBuffer::CopyView(const RenderBuffer* other)
{
    if (other == nullptr) return;
    offsetX = other->offsetX;
    offsetY = other->offsetY;
    scale = other->scale;
}

// ---------------------------------------------------------------------------
// Dirty rectangle

void RenderBuffer::AddDirtyRect(DirtyRect r)
{
    dirty.x1 = std::min(dirty.x1, r.x1);
    dirty.y1 = std::min(dirty.y1, r.y1);
    dirty.x2 = std::max(dirty.x2, r.x2);
    dirty.y2 = std::max(dirty.y2, r.y2);
}

void RenderBuffer::AddDirtyPoint(double x, double y)
{
    if (!Finite(x) || !Finite(y)) return;
    const int32_t px = ToPixelX(x);
    const int32_t py = ToPixelY(y);
    ExtendDirtyX1(px);
    ExtendDirtyY1(py);
    ExtendDirtyX2(px);
    ExtendDirtyY2(py);
}

int32_t RenderBuffer::ExtendDirtyX1(int32_t px)
{
    dirty.x1 = std::max(std::min(dirty.x1, px), 0);
    return px;
}

int32_t RenderBuffer::ExtendDirtyY1(int32_t py)
{
    dirty.y1 = std::max(std::min(dirty.y1, py), 0);
    return py;
}

int32_t RenderBuffer::ExtendDirtyX2(int32_t px)
{
    dirty.x2 = std::min(std::max(dirty.x2, px), width);
    return px;
}

int32_t RenderBuffer::ExtendDirtyY2(int32_t py)
{
    dirty.y2 = std::min(std::max(dirty.y2, py), height);
    return py;
}

void RenderBuffer::GrowDirty(int32_t px, int32_t py)
{
    dirty.x1 = std::min(dirty.x1, px);
    dirty.y1 = std::min(dirty.y1, py);
    dirty.x2 = std::max(dirty.x2, px);
    dirty.y2 = std::max(dirty.y2, py);
}

void RenderBuffer::GrowDirtyUnclamped(double x1, double y1, double x2, double y2)
{
    dirty.x1 = std::min(dirty.x1, FloorToDirty(x1));
    dirty.y1 = std::min(dirty.y1, FloorToDirty(y1));
    dirty.x2 = std::max(dirty.x2, CeilToDirty(x2));
    dirty.y2 = std::max(dirty.y2, CeilToDirty(y2));
}

// ---------------------------------------------------------------------------
// Pixel operations

void RenderBuffer::Clear(uint32_t colour)
{
    dirty = kClearedDirtyRect;
    if (measuring) {
        ReachRows(0.0, double(height));
        ReachColumns(0.0, double(width));
        return;
    }
    if (width == 0 || bandTop >= bandBottom) return;
    const uint8_t bytes[4] = {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8),
                              uint8_t(colour)};
    uint8_t* first = pixels + static_cast<size_t>(bandTop) * stride;
    for (int32_t x = 0; x < width; ++x) std::memcpy(first + 4 * x, bytes, 4);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t y = bandTop + 1; y < bandBottom; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * stride, first, rowBytes);
}

void RenderBuffer::FillPixelRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    const int32_t left = std::max(x1, 0);
    const int32_t top = std::max(y1, bandTop);
    const int32_t right = std::min(x2, width);
    const int32_t bottom = std::min(y2, bandBottom);
    if (measuring) {
        if (left < right && std::max(y1, 0) < std::min(y2, height)) {
            ReachRows(std::max(y1, 0), std::min(y2, height));
            ReachColumns(left, right);
        }
        return;
    }
    if (left >= right || top >= bottom) return;
    // Whole-pixel corners cover every pixel fully, so a full-cover bar gives
    // exactly what rasterising the rectangle would.
    PixelFormat format(rows);
    BaseRenderer renderer(format);
    renderer.blend_bar(left, top, right - 1, bottom - 1, ByteColor(colour), agg::cover_full);
}

void RenderBuffer::FillRect(uint32_t colour, double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    FillPixelRect(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2), colour);
}

void RenderBuffer::Blit(RastPort* rp, int32_t srcX, int32_t srcY, int32_t destX, int32_t destY,
                        int32_t destX2, int32_t destY2)
{
    const PixelCopyFn copy = GetPixelCopyHook();
    if (copy == nullptr) return;
    int64_t sizeX = std::min<int64_t>(int64_t(destX2) - destX, width);
    int64_t sizeY = std::min<int64_t>(int64_t(destY2) - destY, height);
    int64_t sx = srcX, sy = srcY, dx = destX, dy = destY;
    // Narrow the request to the pixels this buffer has.
    if (sx < 0) { sizeX += sx; dx -= sx; sx = 0; }
    if (sy < 0) { sizeY += sy; dy -= sy; sy = 0; }
    sizeX = std::min<int64_t>(sizeX, width - sx);
    sizeY = std::min<int64_t>(sizeY, height - sy);
    if (sizeX <= 0 || sizeY <= 0) return;
    copy(pixels, int(sx), int(sy), stride, rp, int(dx), int(dy), int(sizeX), int(sizeY));
}

void RenderBuffer::Composite(const RenderBuffer* other)
{
    if (other == nullptr) return;
    DirtyRect r = other->dirty;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, other->width);
    r.y2 = std::min(r.y2, other->height);
    AddDirtyRect(r);
    r.x2 = std::min(r.x2, width);
    r.y2 = std::min(r.y2, height);
    if (r.x1 >= r.x2 || r.y1 >= r.y2 || other == this) return;
    // "Over" with premultiplied colours, pixel for pixel, with the bytes of
    // AGG's premultiplied image pipeline but at memory speed.
    const size_t rowPixels = size_t(r.x2 - r.x1);
    for (int32_t y = r.y1; y < r.y2; ++y) {
        const uint8_t* src = other->pixels + static_cast<size_t>(y) * other->stride + 4 * size_t(r.x1);
        uint8_t* dst = pixels + static_cast<size_t>(y) * stride + 4 * size_t(r.x1);
        CompositeRowPremultiplied(dst, src, rowPixels);
    }
}

DirtyRect RenderBuffer::CopyFrom(const RenderBuffer* other, int32_t reset)
{
    DirtyRect r = dirty;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, width);
    r.y2 = std::min(r.y2, height);
    if (other != nullptr && other != this && other->dirty.x1 < other->dirty.x2) {
        const int32_t rowsToCopy = std::min(height, other->height);
        const size_t rowBytes = static_cast<size_t>(std::min(width, other->width)) * 4;
        for (int32_t y = 0; y < rowsToCopy; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * stride,
                        other->pixels + static_cast<size_t>(y) * other->stride, rowBytes);
    }
    if (reset != 0) dirty = kResetDirtyRect;
    return r;
}

// ---------------------------------------------------------------------------
// Path building

void RenderBuffer::PathMoveToPixel(int32_t px, int32_t py) { PathMoveTo(px, py); }
void RenderBuffer::PathLineToPixel(int32_t px, int32_t py) { PathLineTo(px, py); }

void RenderBuffer::SetBandReach(double reach)
{
    bandPath.Flush(path);
    bandPath.SetBand(bandTop, bandBottom, IsBand() && !measuring ? reach : -1.0);
}

void RenderBuffer::SetMeasuring(bool on)
{
    measuring = on;
    SetBandReach(-1.0);
}

void RenderBuffer::FlushBandRun() { bandPath.Flush(path); }
void RenderBuffer::PathMoveTo(double x, double y) { bandPath.MoveTo(path, x, y); }
void RenderBuffer::PathLineTo(double x, double y) { bandPath.LineTo(path, x, y); }

void RenderBuffer::PathClose()
{
    bandPath.Flush(path);
    path.close_polygon();
}

void RenderBuffer::MoveTo(double x, double y)
{
    if (!Finite(x) || !Finite(y)) return;
    PathMoveToPixel(ToPixelX(x), ToPixelY(y));
    AddDirtyPoint(x, y);
}

void RenderBuffer::LineTo(double x, double y)
{
    if (!Finite(x) || !Finite(y)) return;
    PathLineToPixel(ToPixelX(x), ToPixelY(y));
    AddDirtyPoint(x, y);
}

void RenderBuffer::AddLine(double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    if (!IsCollecting()) PathMoveToPixel(ToPixelX(x1), ToPixelY(y1));
    PathLineToPixel(ToPixelX(x2), ToPixelY(y2));
    AddDirtyPoint(x1, y1);
    AddDirtyPoint(x2, y2);
}

void RenderBuffer::AddPolyline(const Point* points, unsigned count, int16_t closed)
{
    if (points == nullptr || count == 0 || !AllFinite(points, count)) return;
    if (!IsCollecting()) PathMoveToPixel(ToPixelX(points[0].x), ToPixelY(points[0].y));
    for (unsigned i = 1; i < count; ++i) PathLineToPixel(ToPixelX(points[i].x), ToPixelY(points[i].y));
    if (closed != 0) PathClose();
}

void RenderBuffer::AppendTurned(agg::path_storage& shape, double cx, double cy, double tilt)
{
    agg::trans_affine turn = agg::trans_affine_translation(-cx, -cy);
    turn *= agg::trans_affine_rotation(tilt);
    turn *= agg::trans_affine_translation(cx, cy);
    agg::conv_transform<agg::path_storage> turned(shape, turn);
    FlushBandRun();
    path.concat_path(turned);
}

void RenderBuffer::AddCircle(double cx, double cy, double radius)
{
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double r = radius * scale;
    if (!Finite(radius) || radius <= 0.0 || !FitsPixelRange(px) || !FitsPixelRange(py) || !UsableRadius(r))
        return;
    agg::bezier_arc arc(ToPixelX(cx), ToPixelY(cy), r, r, 0.0, 6.283185307179586);
    agg::conv_curve<agg::bezier_arc> flat(arc);
    FlushBandRun();
    path.concat_path(flat);
}

void RenderBuffer::AddEllipse(double cx, double cy, double radiusY, double radiusX, double tilt)
{
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double rx = radiusX * scale;
    const double ry = radiusY * scale;
    if (radiusX <= 0.0 || radiusY <= 0.0 || !Finite(tilt) || !FitsPixelRange(px) || !FitsPixelRange(py) ||
        !UsableRadius(rx) || !UsableRadius(ry))
        return;
    const double centreX = ToPixelX(cx);
    const double centreY = ToPixelY(cy);
    agg::bezier_arc arc(centreX, centreY, rx, ry, 0.0, 6.283185307179586);
    agg::conv_curve<agg::bezier_arc> flat(arc);
    agg::path_storage shape;
    shape.concat_path(flat);
    AppendTurned(shape, centreX, centreY, tilt);
}

void RenderBuffer::AddArc(int32_t direction, double cx, double cy, double radiusY, double radiusX,
                          double start, double end, double tilt)
{
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double rx = radiusX * scale;
    const double ry = radiusY * scale;
    double a1 = start - tilt;
    double a2 = end - tilt;
    if (radiusX <= 0.0 || radiusY <= 0.0 || !Finite(tilt) || !Finite(a1) || !Finite(a2) ||
        !FitsPixelRange(px) || !FitsPixelRange(py) || !UsableRadius(rx) || !UsableRadius(ry))
        return;
    TameArcAngles(a1, a2);
    const double centreX = ToPixelX(cx);
    const double centreY = ToPixelY(cy);
    agg::arc arc(centreX, centreY, rx, ry, a1, a2, direction == 1);
    agg::path_storage shape;
    shape.concat_path(arc);
    AppendTurned(shape, centreX, centreY, tilt);
}

void RenderBuffer::AddBezierPixels(const double* xy, unsigned count)
{
    Point pixelControls[kBezierStackPoints];
    std::vector<Point> many;
    Point* controls = pixelControls;
    if (count > kBezierStackPoints) {
        many.resize(count);
        controls = many.data();
    }
    for (unsigned i = 0; i < count; ++i) controls[i] = Point{xy[2 * i], xy[2 * i + 1]};
    Point flat[kBezierFlatPoints];
    const unsigned flatCount = FlattenBezierTo(controls, count, flat);
    for (unsigned i = 1; i < flatCount; ++i) PathLineTo(flat[i].x, flat[i].y);
}

void RenderBuffer::AddBezier(const Point* controls, unsigned count)
{
    if (controls == nullptr || count == 0 || !AllFinite(controls, count)) return;
    double stackXY[2 * kBezierStackPoints];
    std::vector<double> heapXY;
    double* xy = stackXY;
    if (count > kBezierStackPoints) {
        heapXY.resize(2 * size_t(count));
        xy = heapXY.data();
    }
    for (unsigned i = 0; i < count; ++i) {
        xy[2 * i] = ToPixelX(controls[i].x);
        xy[2 * i + 1] = ToPixelY(controls[i].y);
    }
    if (continuePath != 0)
        PathLineTo(xy[0], xy[1]);
    else if (!IsCollecting())
        PathMoveTo(xy[0], xy[1]);
    AddBezierPixels(xy, count);
}

void RenderBuffer::AddSpline(const Point* points, unsigned count, int32_t closed)
{
    if (points == nullptr || count <= 1 || !AllFinite(points, count)) return;
    if (count == 2) {
        AddLine(points[0].x, points[0].y, points[1].x, points[1].y);
        return;
    }
    const int32_t px = ToPixelX(points[0].x);
    const int32_t py = ToPixelY(points[0].y);
    if (continuePath != 0)
        PathLineToPixel(px, py);
    else
        PathMoveToPixel(px, py);
    const int16_t saved = continuePath;
    continuePath = 1;
    ForEachSplineSegment(points, count, closed != 0, [this](const SplineSegment& s, int32_t, bool reversed) {
        const SplineSegment run = reversed ? ReverseSplineSegment(s) : s;
        const Point controls[4] = {run.start, run.control1, run.control2, run.end};
        AddBezier(controls, 4);
    });
    continuePath = saved;
}

void RenderBuffer::AddRegularPolygon(const Point* centre, const Point* basePoints, int32_t count,
                                     int32_t segments)
{
    if (centre == nullptr || basePoints == nullptr || count <= 0) return;
    if (!Finite(centre->x) || !Finite(centre->y) || !AllFinite(basePoints, unsigned(count))) return;
    PathMoveToPixel(ToPixelX(basePoints[0].x), ToPixelY(basePoints[0].y));
    double radius[kRegularPolygonTable];
    double direction[kRegularPolygonTable];
    const int32_t tabled = std::min(count, kRegularPolygonTable);
    auto measure = [&](int32_t k, double& r, double& a) {
        const double dx = basePoints[k].x - centre->x;
        const double dy = basePoints[k].y - centre->y;
        r = std::sqrt(dx * dx + dy * dy);
        a = spline_detail::Direction(dx, dy);
    };
    for (int32_t k = 0; k < tabled; ++k) measure(k, radius[k], direction[k]);
    for (int32_t i = 0; i < segments; ++i) {
        const double turn = kTwoPi / segments * i;
        for (int32_t k = 0; k < count; ++k) {
            double r, a;
            if (k < tabled) {
                r = radius[k];
                a = direction[k];
            } else {
                measure(k, r, a);
            }
            const double theta = turn + a;
            PathLineToPixel(ToPixelX(centre->x + r * std::cos(theta)), ToPixelY(centre->y + r * std::sin(theta)));
        }
    }
    PathClose();
}

void RenderBuffer::ClosePath() { PathClose(); }

// ---------------------------------------------------------------------------
// Painting

void RenderBuffer::ResetRasterizer() { rasterizer.reset(); }

double RenderBuffer::StrokeReach(double strokeWidth, int32_t join)
{
    const double half = std::fabs(strokeWidth) / 2;
    return half * (JoinFor(join) == agg::miter_join ? kStrokeReachSharp : kStrokeReachRound);
}

band_cells::Limit RenderBuffer::BandCellRows() const
{
    return IsBand() ? band_cells::Limit(bandTop, bandBottom) : band_cells::Limit(INT_MIN, INT_MAX);
}

bool RenderBuffer::StrokeMissesBand(double strokeWidth, int32_t join)
{
    return IsBand() && PathMissesBand(StrokeReach(strokeWidth, join));
}

bool RenderBuffer::PathMissesBand(double reach)
{
    if (!IsBand() || measuring) return false;
    double x1, y1, x2, y2;
    if (!agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2)) return true;
    // A row is covered by the edges that pass through it; one more pixel
    // on each side stands for the rasteriser's rounding.
    return y2 + reach + 1.0 < bandTop || y1 - reach - 1.0 >= bandBottom;
}

void RenderBuffer::Fill(uint32_t colour)
{
    if (IsCollecting()) return;
    PathClose();
    if (measuring) {
        ReachPath(0.0);
        return;
    }
    if (PathMissesBand(0.0)) return;
    PixelFormat format(rows);
    BaseRenderer renderer(format);
    ResetRasterizer();
    {
        const band_cells::Limit onlyOurRows = BandCellRows();
        rasterizer.add_path(path);
    }
    BandSweep<Rasterizer> band(rasterizer, bandTop, bandBottom);
    RenderSolidScanlines(band, scanline, renderer, FillColor(colour));
    ResetRasterizer();
}

void RenderBuffer::FillPicture(agg::rendering_buffer picture, double angle)
{
    if (IsCollecting() || picture.buf() == nullptr || !Finite(angle)) return;
    FlushBandRun();
    if (measuring) {
        // The picture is placed by the box of the whole outline.
        measuredReach = std::numeric_limits<double>::infinity();
        ReachPath(0.0);
        return;
    }
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0 || PathMissesBand(0.0)) return;
    double x1, y1, x2, y2;
    if (!agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2)) return;
    agg::trans_affine unturn = agg::trans_affine_rotation(-angle);
    agg::conv_transform<agg::path_storage> unturned(path, unturn);
    double u1, v1, u2, v2;
    if (!agg::bounding_rect_single(unturned, 0, &u1, &v1, &u2, &v2)) return;
    const double s = std::max((u2 - u1) / w, (v2 - v1) / h);
    if (!(s > 0.0) || !Finite(s)) return;
    // The reference point sits one pixel up and left of the picture's centre;
    // pictures under two pixels are centred instead, so they still cover.
    const double refX = w >= 2 ? (w - 2) / 2 : w / 2;
    const double refY = h >= 2 ? (h - 2) / 2 : h / 2;
    agg::trans_affine place = agg::trans_affine_translation(-refX, -refY);
    place *= agg::trans_affine_scaling(s);
    place *= agg::trans_affine_rotation(angle);
    place *= agg::trans_affine_translation((x1 + x2) / 2, (y1 + y2) / 2);
    place.invert();

    using Source = agg::pixfmt_argb32;
    using Accessor = agg::image_accessor_clip<Source>;
    using Interpolator = agg::span_interpolator_linear<>;
    using SpanGenerator = agg::span_image_filter_rgba_nn<Accessor, Interpolator>;
    Source source(picture);
    Accessor accessor(source, agg::rgba8(0, 0, 0, 0));
    Interpolator interpolator(place);
    SpanGenerator spans(accessor, interpolator);
    agg::span_allocator<agg::rgba8> allocator;
    PremultipliedFormat format(rows);
    PremultipliedRenderer renderer(format);
    ResetRasterizer();
    {
        const band_cells::Limit onlyOurRows = BandCellRows();
        rasterizer.add_path(path);
    }
    BandSweep<Rasterizer> band(rasterizer, bandTop, bandBottom);
    agg::render_scanlines_aa(band, scanline, renderer, allocator, spans);
    ResetRasterizer();
}

void RenderBuffer::FillGradient(const GradientVector*, int32_t, const ColorStop*) {}

void RenderBuffer::Stroke(const LineStyle* style)
{
    if (IsCollecting()) return;
    FlushBandRun();
    const double widthPixels = style != nullptr ? style->width * scale : 0.0;
    const double clampedWidth =
        Finite(widthPixels) ? std::max(-kWidestStrokePixels, std::min(widthPixels, kWidestStrokePixels)) : 0.0;
    if (measuring && style != nullptr && Finite(widthPixels) && path.total_vertices() > kMeasuredStrokeVertices) {
        // A huge outline is measured by its box and the farthest a stroke
        // can reach, without stroking it on one thread before the bands.
        const double reach = StrokeReach(clampedWidth, style->join);
        ReachPath(std::max(reach, DashPattern(*style, clampedWidth).LongestDash() + std::fabs(clampedWidth) / 2));
        measuredReach = std::max(measuredReach, DashPattern(*style, clampedWidth).Dashes()
                                                    ? std::numeric_limits<double>::infinity()
                                                    : reach);
    } else if (style != nullptr && Finite(widthPixels) && !StrokeMissesBand(clampedWidth, style->join)) {
        PixelFormat format(rows);
        BaseRenderer renderer(format);
        ResetRasterizer();
        // The path holds moves, lines and closes only (curves and arcs are
        // flattened as they are added), so it goes to the stroker as it is.
        DashPattern dashes(*style, clampedWidth);
        bool hasVertex = false;
        double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
        auto rasterise = [&](auto& source) {
            agg::conv_stroke<std::remove_reference_t<decltype(source)>> stroker(source);
            ApplyStyle(stroker, clampedWidth, *style);
            BoundsTracker<decltype(stroker)> bounds(stroker);
            if (measuring) {
                DrainVertices(bounds);
            } else {
                const band_cells::Limit onlyOurRows = BandCellRows();
                rasterizer.add_path(bounds);
            }
            if (!bounds.HasVertex()) return;
            bx1 = hasVertex ? std::min(bx1, bounds.X1()) : bounds.X1();
            by1 = hasVertex ? std::min(by1, bounds.Y1()) : bounds.Y1();
            bx2 = hasVertex ? std::max(bx2, bounds.X2()) : bounds.X2();
            by2 = hasVertex ? std::max(by2, bounds.Y2()) : bounds.Y2();
            hasVertex = true;
        };
        if (dashes.Dashes()) {
            // Only the stretches whose dashes can reach the view cost dashes.
            const double half = std::fabs(clampedWidth) / 2;
            DashClipper::Reach reach;
            reach.halfWidth = half;
            reach.cap = style->cap == LINECAP_ROUND ? half : 0.0;
            reach.join = std::max(StrokeReach(clampedWidth, style->join), dashes.LongestDash() + half);
            reach.longestDash = dashes.LongestDash();
            const DashClipper clipper(width, height, reach, dashes.Period());
            if (clipper.Needed(path)) {
                clipper.Clip(path, [&](agg::path_storage& piece, double phase) {
                    agg::conv_dash<agg::path_storage> dasher(piece);
                    dashes.ApplyTo(dasher, phase);
                    rasterise(dasher);
                });
            } else {
                agg::conv_dash<agg::path_storage> dasher(path);
                dashes.ApplyTo(dasher);
                rasterise(dasher);
            }
        } else {
            rasterise(path);
        }
        if (measuring) {
            // The stroke's own outline: sharp joins reach far only where
            // they turn sharply.
            if (hasVertex) {
                ReachRows(by1 - 1.0, by2 + 2.0);
                ReachColumns(bx1 - 1.0, bx2 + 2.0);
            }
            // Dashes fall where the length along the whole outline says.
            measuredReach = std::max(measuredReach, dashes.Dashes() ? std::numeric_limits<double>::infinity()
                                                                    : StrokeReach(clampedWidth, style->join));
        } else {
            BandSweep<Rasterizer> band(rasterizer, bandTop, bandBottom);
            RenderSolidScanlines(band, scanline, renderer, StrokeColor(style->color));
            if (hasVertex) GrowDirtyUnclamped(bx1, by1, bx2, by2);
        }
    }
    path.remove_all();
    ResetRasterizer();
}

// ---------------------------------------------------------------------------
// Pixel marks

void RenderBuffer::SetPixelBlack(unsigned x, unsigned y)
{
    if (x >= static_cast<unsigned>(width) || y >= static_cast<unsigned>(height)) return;
    if (measuring) {
        ReachRows(double(y), double(y) + 1.0);
        ReachColumns(double(x), double(x) + 1.0);
        return;
    }
    if (static_cast<int32_t>(y) >= bandTop && static_cast<int32_t>(y) < bandBottom) {
        uint8_t* p = pixels + static_cast<size_t>(y) * stride + 4 * size_t(x);
        p[1] = p[2] = p[3] = 0;
    }
    GrowDirty(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void RenderBuffer::DrawCross(const Point* p)
{
    if (p == nullptr || !Finite(p->x) || !Finite(p->y)) return;
    const int32_t px = ToPixelX(p->x);
    const int32_t py = ToPixelY(p->y);
    if (px >= width - 3 || py >= height - 3 || px <= 3 || py <= 3) return;
    SetPixelBlack(px, py);
    SetPixelBlack(px, py + 1);
    SetPixelBlack(px, py + 2);
    SetPixelBlack(px, py - 1);
    SetPixelBlack(px, py - 2);
    SetPixelBlack(px + 1, py);
    SetPixelBlack(px + 2, py);
    SetPixelBlack(px - 1, py);
    SetPixelBlack(px - 2, py);
}

void RenderBuffer::DrawPoint(const Point* p)
{
    if (p == nullptr || !Finite(p->x) || !Finite(p->y)) return;
    const int32_t px = ToPixelX(p->x);
    const int32_t py = ToPixelY(p->y);
    if (px < width && py < height) SetPixelBlack(static_cast<unsigned>(px), static_cast<unsigned>(py));
}

// ---------------------------------------------------------------------------
// Construction-line marks

namespace {

// How far a construction line reaches from its point, as it catches.
constexpr double kGuideReachMm = 1000.0;

// Clips the segment from (x1, y1) to (x2, y2) to [left, right] x [top,
// bottom]; false when it misses.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const double sx = x1, sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

} // namespace

// Plain stepping along the longer axis: a guide is one pixel wide and
// opaque, so a thousand of them across the view cost a few million pixel
// writes and no rasteriser.
void RenderBuffer::PaintGuide(double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    if (!ClipSegment(x1, y1, x2, y2, 0.0, 0.0, width - 1.0, height - 1.0)) return;
    if (measuring) {
        ReachRows(std::floor(std::min(y1, y2)), std::floor(std::max(y1, y2)) + 1.0);
        ReachColumns(std::floor(std::min(x1, x2)), std::floor(std::max(x1, x2)) + 1.0);
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    const int32_t steps = static_cast<int32_t>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    const uint8_t a = static_cast<uint8_t>(GUIDE_COLOUR >> 24), r = static_cast<uint8_t>(GUIDE_COLOUR >> 16),
                  g = static_cast<uint8_t>(GUIDE_COLOUR >> 8), b = static_cast<uint8_t>(GUIDE_COLOUR);
    for (int32_t i = 0; i <= steps; ++i) {
        const double t = steps > 0 ? double(i) / steps : 0.0;
        const int32_t x = static_cast<int32_t>(x1 + t * dx + 0.5);
        const int32_t y = static_cast<int32_t>(y1 + t * dy + 0.5);
        if (x < 0 || x >= width || y < bandTop || y >= bandBottom) continue;
        uint8_t* pixel = pixels + static_cast<size_t>(y) * stride + 4 * size_t(x);
        pixel[0] = a;
        pixel[1] = r;
        pixel[2] = g;
        pixel[3] = b;
    }
    GrowDirty(static_cast<int32_t>(x1 + 0.5), static_cast<int32_t>(y1 + 0.5));
    GrowDirty(static_cast<int32_t>(x2 + 0.5), static_cast<int32_t>(y2 + 0.5));
}

void RenderBuffer::MarkConstructionLine(const Point* p, double angle)
{
    if (showConstruction == 0 || p == nullptr || !Finite(p->x) || !Finite(p->y) || !Finite(angle)) return;
    if (angle > kPi) angle -= kPi;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    if (!Finite(px) || !Finite(py)) return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double reach = kGuideReachMm * scale;
    PaintGuide(px - c * reach, py - s * reach, px + c * reach, py + s * reach);
    PixelPoint end1 = ArmEnd(px, py, c, s, 2000.0);
    PixelPoint end2 = ArmEnd(px, py, -c, -s, 2000.0);
    if ((end1.x < 0 && end2.x < 0) || (end1.y < 0 && end2.y < 0)) return;
    if (PullArmIntoView(px, py, c, s, 2000.0, 2000.0, width, height, end1)) GrowDirty(end1.x, end1.y);
    if (PullArmIntoView(px, py, -c, -s, 1000.0, 2000.0, width, height, end2)) GrowDirty(end2.x, end2.y);
}

void RenderBuffer::MarkRay(double px, double py, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double reach = kGuideReachMm * scale;
    PaintGuide(px, py, px + c * reach, py + s * reach);
    PixelPoint end = ArmEnd(px, py, c, s, 2000.0);
    if (PullArmIntoView(px, py, c, s, 2000.0, 2000.0, width, height, end)) GrowDirty(end.x, end.y);
    GrowDirtyUnclamped(px, py, px, py);
}

void RenderBuffer::MarkConstructionRay(const Point* p, double angle)
{
    if (showConstruction == 0 || p == nullptr || !Finite(p->x) || !Finite(p->y) || !Finite(angle)) return;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    if (!Finite(px) || !Finite(py)) return;
    MarkRay(px, py, angle);
}

void RenderBuffer::MarkSlicerRays(const Point* p, int32_t count, int32_t direction, uint32_t mode,
                                  double angle1, double angle2)
{
    if (showConstruction == 0 || count <= 0 || p == nullptr) return;
    if (direction == kSlicerDecreasing) {
        MarkSlicerRays(p, count, kSlicerIncreasing, mode, angle2, angle1);
        return;
    }
    if (!Finite(p->x) || !Finite(p->y) || !Finite(angle1) || !Finite(angle2)) return;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    if (!Finite(px) || !Finite(py)) return;
    MarkRay(px, py, angle1);
    if (mode & kSlicerModeRange) {
        if (angle1 != angle2) {
            const double span = angle1 < angle2 ? angle2 - angle1 : kTwoPi - angle1 + angle2;
            for (int32_t i = 1; i < count; ++i) MarkRay(px, py, angle1 + i * span / count);
        }
        MarkRay(px, py, angle2);
    } else if (mode & kSlicerModeFullCircle) {
        for (int32_t i = 1; i < count; ++i) MarkRay(px, py, angle1 + i * kTwoPi / count);
    }
}

// ---------------------------------------------------------------------------
// Measuring

void RenderBuffer::ReachRows(double top, double bottom)
{
    if (!(top < bottom)) return;
    if (reachedTop >= reachedBottom) {
        reachedTop = top;
        reachedBottom = bottom;
        return;
    }
    reachedTop = std::min(reachedTop, top);
    reachedBottom = std::max(reachedBottom, bottom);
}

void RenderBuffer::ReachPath(double reach)
{
    double x1, y1, x2, y2;
    if (!agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2)) return;
    // The same margins as PathMissesBand, so that a band the measure
    // leaves out would have left the path out itself.
    ReachRows(y1 - reach - 1.0, y2 + reach + 2.0);
    ReachColumns(x1 - reach - 1.0, x2 + reach + 2.0);
}

void RenderBuffer::ReachColumns(double left, double right)
{
    if (!(left < right)) return;
    if (reachedLeft >= reachedRight) {
        reachedLeft = left;
        reachedRight = right;
        return;
    }
    reachedLeft = std::min(reachedLeft, left);
    reachedRight = std::max(reachedRight, right);
}

void RenderBuffer::TakeReachedColumns(int32_t& left, int32_t& right)
{
    left = 0;
    right = 0;
    if (reachedLeft < reachedRight) {
        left = static_cast<int32_t>(std::max(0.0, std::min(std::floor(reachedLeft), double(width))));
        right = static_cast<int32_t>(std::max(0.0, std::min(std::ceil(reachedRight), double(width))));
    }
    reachedLeft = reachedRight = 0.0;
}

void RenderBuffer::TakeReachedRows(int32_t& top, int32_t& bottom)
{
    top = 0;
    bottom = 0;
    if (reachedTop < reachedBottom) {
        const double clampedTop = std::max(0.0, std::min(std::floor(reachedTop), double(height)));
        const double clampedBottom = std::max(0.0, std::min(std::ceil(reachedBottom), double(height)));
        top = static_cast<int32_t>(clampedTop);
        bottom = static_cast<int32_t>(clampedBottom);
    }
    reachedTop = reachedBottom = 0.0;
}

double RenderBuffer::TakeBandReach()
{
    const double reach = measuredReach;
    measuredReach = 0.0;
    return reach;
}

// ---------------------------------------------------------------------------
// Text: text tokens are not rasterised.

void RenderBuffer::SetFont(const char*, double) {}
void RenderBuffer::DrawText(const Point*, const char*, const LineStyle*) {}
void RenderBuffer::DrawTextCursor(const Point*, const char*, const LineStyle*, int32_t) {}
