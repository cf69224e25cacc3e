#pragma once

#include <cstddef>
#include <cstdint>

#include <agg_path_storage.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_rasterizer_sl_clip.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include "core/LineStyle.h"
#include "core/Point.h"
#include "render/AreaPathFilter.h"
#include "render/DirtyRect.h"
#include "render/BandCells.h"
#include "render/BandPathFilter.h"
#include "render/CellSort.h"
#include "render/RasterizerSweep.h"
#include "render/SpanRecord.h"

// Owned by the platform layer; Blit hands it on untouched (render/BlitTarget.h).
struct RastPort;
// Value types (core/) that only pass through FillGradient, which draws nothing.
struct GradientVector;
struct ColorStop;

// The raster canvas: ARGB32 pixels (bytes A, R, G, B on every machine) with
// a view transform from millimetres to pixels, a dirty rectangle of what
// changed, and the path, fill and stroke primitives the drawing objects
// paint themselves with.
//
// An object paints in three steps: it adds its outline to the current path
// (MoveTo ... AddSpline), its filler fills that path (Fill, FillPicture,
// FillGradient; the path stays), and Stroke draws and empties it. Groups
// raise the collect level so that several outlines become one path that is
// filled and stroked once.
//
// Coordinates handed to the primitives are millimetres; they are truncated to
// whole pixels before they enter the path. Non-finite coordinates are
// dropped silently: nothing of that primitive is added.
//
// The sources follow these concerns: RenderBuffer.cpp the surface (making
// the buffer and its band views, the view transform, the dirty rectangle,
// whole pixels), RenderBufferPaths.cpp path building, RenderBufferPainting.cpp
// painting and measuring, RenderBufferMarks.cpp the construction marks.
class RenderBuffer {
public:
    // How far a sharp join may reach, in half line widths, before it is cut.
    static constexpr double kMiterLimit = 100.0;

    // Thrown by the constructor when the pixel memory cannot be had (or the
    // size is negative or too large to address); no buffer exists then.
    struct New {};

    // A buffer of width x height pixels, all opaque white and all dirty,
    // scale 4.0 pixels per millimetre, offsets 0.
    RenderBuffer(int32_t width, int32_t height);
    // A view of the rows [top, bottom) of whole (clamped to its height), for
    // painting one band of a picture while other views paint the others on
    // other threads. The view has whole's size, pixels, view transform,
    // construction flag and dirty rectangle, so everything is placed exactly
    // as in whole; it paints only its own rows, and every pixel of them comes
    // out as painting whole itself would leave it. Operations that read or
    // copy other buffers (Blit, Composite, CopyFrom) see all rows. whole must
    // outlive the view; the view's dirty rectangle is its own.
    RenderBuffer(RenderBuffer& whole, int32_t top, int32_t bottom);
    // A view of the area's rows that paints only the area's columns of them,
    // the rest of those rows left as it is (views of other columns of the
    // same rows may paint on other threads). Outlines are cut to what the
    // area shows (render/AreaPathFilter.h).
    RenderBuffer(RenderBuffer& whole, const DirtyRect& area);
    ~RenderBuffer();
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;

    // --- View transform -------------------------------------------------
    // mm -> pixel: value x scale - offset, truncated toward zero. Results
    // beyond the int32 range saturate; NaN gives 0.
    int32_t ToPixelX(double x) const;
    int32_t ToPixelY(double y) const;
    // pixel -> mm: (pixel + offset) / scale.
    double FromPixelX(int32_t px) const;
    double FromPixelY(int32_t py) const;

    double GetScale() const { return scale; }
    void SetScale(double s) { scale = s; }
    double GetOffsetX() const { return offsetX; }
    double GetOffsetY() const { return offsetY; }
    void SetOffsetX(double x) { offsetX = x; }
    void SetOffsetY(double y) { offsetY = y; }
    RenderBuffer* SetView(double newOffsetX, double newOffsetY, double newScale);
    // Takes the other buffer's offsets and scale.
    void CopyView(const RenderBuffer* other);

    // --- Accessors -------------------------------------------------------
    // Rows are GetStride() bytes apart (width x 4 + 16).
    uint8_t* GetPixels() { return pixels; }
    const uint8_t* GetPixels() const { return pixels; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetStride() const { return stride; }
    // The current path in pixels (moves, lines and closes only). In a band
    // view with a band reach, the last vertices of a run beyond the band
    // are held back until the run ends or the path is filled or stroked.
    const agg::path_storage& GetPath() const { return path; }
    int32_t GetCollectLevel() const { return collectLevel; }
    // The rows painting may change: [top, bottom), all rows but in a band view.
    int32_t GetBandTop() const { return bandTop; }
    int32_t GetBandBottom() const { return bandBottom; }
    // The columns painting may change: [left, right), all but in an area view.
    int32_t GetBandLeft() const { return bandLeft; }
    int32_t GetBandRight() const { return bandRight; }

    // --- Dirty rectangle --------------------------------------------------
    DirtyRect GetDirtyRect() const { return dirty; }
    // Union without clipping and without a test for emptiness.
    void AddDirtyRect(DirtyRect r);
    // Grows by the pixel of (x, y) mm, clamped to the buffer.
    void AddDirtyPoint(double x, double y);
    // The four clamped growth steps of AddDirtyPoint; each returns the pixel
    // coordinate it used.
    int32_t ExtendDirtyX1(int32_t px);
    int32_t ExtendDirtyY1(int32_t py);
    int32_t ExtendDirtyX2(int32_t px);
    int32_t ExtendDirtyY2(int32_t py);

    // --- Pixel operations -------------------------------------------------
    // Every pixel (of a band view: of its rows) becomes the colour's bytes
    // (no blending); dirty becomes (32000, 32000, -1, -1).
    void Clear(uint32_t colour);
    // Blends the colour (bytes used as they are) over the pixel rectangle
    // [x1, x2) x [y1, y2), clipped to the buffer. dirty is not changed.
    void FillPixelRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
    // FillPixelRect with the corners converted from millimetres. The colour
    // may come first or last: callers write both orders, and the colour's
    // unsigned type tells the two apart (all-int arguments do not compile).
    void FillRect(uint32_t colour, double x1, double y1, double x2, double y2);
    void FillRect(double x1, double y1, double x2, double y2, uint32_t colour)
    {
        FillRect(colour, x1, y1, x2, y2);
    }
    // Copies pixels from (srcX, srcY) to the window rectangle (destX, destY)
    // .. (destX2, destY2) through the platform's pixel copy. The request is
    // narrowed to what lies inside this buffer.
    void Blit(RastPort* rp, int32_t srcX, int32_t srcY, int32_t destX, int32_t destY,
              int32_t destX2, int32_t destY2);
    // Composes the other buffer's dirty area "over" this one as premultiplied
    // colours and grows this buffer's dirty rectangle by it.
    void Composite(const RenderBuffer* other);
    // Copies all pixels of the other buffer when its dirty rectangle has
    // x1 < x2; returns this buffer's dirty rectangle clipped to the buffer
    // (as it was before any reset); reset != 0 empties it afterwards to
    // (32000, 32000, 0, 0).
    DirtyRect CopyFrom(const RenderBuffer* other, int32_t reset);

    // --- Path building ----------------------------------------------------
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void AddLine(double x1, double y1, double x2, double y2);
    void AddPolyline(const Point* points, unsigned count, int16_t closed);
    void AddCircle(double cx, double cy, double radius);
    // radiusY across the tilt direction, radiusX along it; tilt in radians.
    void AddEllipse(double cx, double cy, double radiusY, double radiusX, double tilt);
    // direction 1 runs through increasing angles, anything else decreasing.
    void AddArc(int32_t direction, double cx, double cy, double radiusY, double radiusX,
                double start, double end, double tilt);
    // Flattened by its size in pixels, to at most 100 points
    // (render/BezierFlattening.h).
    void AddBezier(const Point* controls, unsigned count);
    void AddSpline(const Point* points, unsigned count, int32_t closed);
    void AddRegularPolygon(const Point* centre, const Point* basePoints, int32_t count,
                           int32_t segments);
    void ClosePath();
    void BeginCollect() { ++collectLevel; }
    void EndCollect() { --collectLevel; }

    // --- Painting ---------------------------------------------------------
    // Fills the current path; closes its last sub-path first, and that close
    // stays for the stroke. Channels become (c + 1) / 256.
    void Fill(uint32_t colour);
    // Fills the current path with a picture (bytes A, R, G, B) turned by
    // angle, scaled to cover the path's box in the picture's orientation and
    // centred on it.
    void FillPicture(agg::rendering_buffer picture, double angle);
    // Gradient fills are stored and saved but not rasterised: draws nothing.
    void FillGradient(const GradientVector* vector, int32_t count, const ColorStop* stops);
    // Strokes and empties the current path; channels become c / 256. The
    // stroke's box grows dirty without clamping.
    void Stroke(const LineStyle* style);

    // --- Pixel marks ------------------------------------------------------
    void SetPixelBlack(unsigned x, unsigned y);
    // The grid mark: a plus of nine pixels, kept 3 pixels off the edges.
    void DrawCross(const Point* p);
    void DrawPoint(const Point* p);

    // --- Construction-line marks -------------------------------------------
    // While shown (not in exports), a construction line is painted as a thin
    // line of GUIDE_COLOUR through the view, 1000 mm to either side of its
    // point (as far as it catches), and a ray from its point outwards; the
    // marks also grow dirty as the renderer's marks always did.
    static constexpr uint32_t GUIDE_COLOUR = 0xFFD030D0;
    void SetShowConstruction(int16_t on) { showConstruction = on; }
    void MarkConstructionLine(const Point* p, double angle);
    void MarkConstructionRay(const Point* p, double angle);
    void MarkSlicerRays(const Point* p, int32_t count, int32_t direction, uint32_t mode,
                        double angle1, double angle2);

    // --- Bands -------------------------------------------------------------
    // In a band view, an outline whose fills and strokes reach at most reach
    // pixels beyond it (and whose look depends on nothing but the edges near
    // the band: no picture fill, no dashes) needs only the vertices near the
    // band's rows (render/BandPathFilter.h). A negative reach (the default)
    // keeps every vertex; buffers of all rows and measuring buffers always do.
    void SetBandReach(double reach);

    // --- Measuring ----------------------------------------------------------
    // A measuring buffer paints nothing: each fill, stroke, rectangle fill,
    // pixel mark and clear only widens the span of rows that it could have
    // changed (generously: whole pixels of rounding, a stroke's widest joins).
    // The banded export measures every object once to know the bands it
    // reaches. The path is built and emptied as when painting.
    void SetMeasuring(bool on);
    // The rows [top, bottom) reached since the last call, clamped to the
    // buffer (top >= bottom when none), and starts a new span.
    void TakeReachedRows(int32_t& top, int32_t& bottom);
    // The same for the columns [left, right): with the rows, the pixels that
    // painting what was measured could have changed.
    void TakeReachedColumns(int32_t& left, int32_t& right);
    // The band reach (SetBandReach) that painting what was measured since
    // the last call needs: how far its strokes reach beyond their outlines,
    // or infinity when a picture fill or a dash pattern depends on the whole
    // outline; and starts anew.
    double TakeBandReach();
    // --- Recording ----------------------------------------------------------
    // While a record is given, the solid blends of fills, strokes and
    // rectangle fills are kept there instead of done, and anything else
    // that would change pixels marks the record's current object to be
    // painted itself (render/SpanRecord.h); nullptr paints again.
    void RecordSpans(SpanRecord* into) { record = into; }
    // Does the blends of the record's object that fall in this view.
    void ReplaySpans(const SpanRecord& from, size_t object);

    // --- Text (not rasterised; these draw nothing) ------------------------
    void SetFont(const char* family, double size);
    void DrawText(const Point* position, const char* text, const LineStyle* style);
    void DrawTextCursor(const Point* position, const char* text, const LineStyle* style,
                        int32_t cursor);

private:
    using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

    bool IsCollecting() const { return collectLevel > 0; }
    void GrowDirty(int32_t px, int32_t py);
    void GrowDirtyUnclamped(double x1, double y1, double x2, double y2);
    void PathMoveToPixel(int32_t px, int32_t py);
    void PathLineToPixel(int32_t px, int32_t py);
    // Every vertex enters the path through these (band reach, SetBandReach).
    void PathMoveTo(double x, double y);
    void PathLineTo(double x, double y);
    void PathClose();
    // Adds the vertices of a run beyond the band that were held back.
    void FlushBandRun();
    void AppendTurned(agg::path_storage& shape, double cx, double cy, double tilt);
    void AddBezierPixels(const double* xy, unsigned count);
    void MarkRay(double px, double py, double angle);
    // One pixel wide, opaque, from (x1, y1) to (x2, y2) in pixels, clipped
    // to the rows and columns the buffer holds; grows dirty by what it paints.
    void PaintGuide(double x1, double y1, double x2, double y2);
    void ResetRasterizer();
    bool IsBand() const { return bandTop > 0 || bandBottom < height || bandLeft > 0 || bandRight < width; }
    bool LimitsColumns() const { return bandLeft > 0 || bandRight < width; }
    // The current path as a fill or a stroke of this view needs it: cut to
    // the view's rows and columns in an area view, else the path itself.
    agg::path_storage& FillOutline();
    agg::path_storage& StrokeOutline(double strokeWidth, int32_t join);
    // Blends colour over every pixel of the view at full cover.
    template <class Renderer, class Colour>
    void BlendWholeView(Renderer& renderer, const Colour& colour);
    // Keeps a renderer to the view's columns.
    template <class Renderer>
    void ClipToColumns(Renderer& renderer) const
    {
        if (LimitsColumns()) renderer.clip_box(bandLeft, 0, bandRight - 1, height - 1);
    }
    // While it lives, this thread's rasteriser makes the cells of this
    // view's rows only (render/BandCells.h).
    band_cells::Limit BandCellRows() const;
    // True when nothing within reach pixels of the current path lies in
    // this band's rows; always false for a buffer of all rows.
    bool PathMissesBand(double reach);
    // The same for the stroke of the current path at that width in pixels.
    bool StrokeMissesBand(double strokeWidth, int32_t join);
    // How far beyond its path the stroke of that width in pixels can reach.
    static double StrokeReach(double strokeWidth, int32_t join);
    // Widens the reached rows by the current path, reach pixels around it.
    void ReachPath(double reach);
    void ReachRows(double top, double bottom);
    void ReachColumns(double left, double right);

    agg::rendering_buffer rows;
    agg::path_storage path;
    Rasterizer rasterizer;
    agg::scanline_u8 scanline;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scale = 4.0;
    uint8_t* pixels = nullptr;
    bool ownsPixels = true;
    int32_t bandTop = 0;
    int32_t bandBottom = 0;
    int32_t bandLeft = 0;
    int32_t bandRight = 0;
    int32_t collectLevel = 0;
    int16_t continuePath = 0;
    int16_t showConstruction = 1;
    DirtyRect dirty;
    bool measuring = false;
    double reachedTop = 0.0;
    double reachedBottom = 0.0;
    double reachedLeft = 0.0;
    double reachedRight = 0.0;
    double measuredReach = 0.0;
    BandPathFilter bandPath;
    AreaPathFilter areaFilter;
    agg::path_storage areaPath;
    SpanRecord* record = nullptr;
};
