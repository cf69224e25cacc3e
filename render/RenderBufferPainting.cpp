#include "render/RenderBuffer.h"

#include "render/RenderBufferSupport.h"

using namespace render_buffer_support;

// Painting the built path: fills, pictures and strokes, the pixel marks,
// and measuring what a band of the picture needs.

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
    return y2 + reach + 1.0 < bandTop || y1 - reach - 1.0 >= bandBottom || x2 + reach + 1.0 < bandLeft ||
           x1 - reach - 1.0 >= bandRight;
}

template <class Renderer, class Colour>
void RenderBuffer::BlendWholeView(Renderer& renderer, const Colour& colour)
{
    constexpr int32_t kRun = 256;
    agg::int8u covers[kRun];
    std::memset(covers, agg::cover_full, sizeof covers);
    for (int32_t y = bandTop; y < bandBottom; ++y) {
        for (int32_t x = bandLeft; x < bandRight; x += kRun)
            renderer.blend_solid_hspan(x, y, unsigned(std::min(kRun, bandRight - x)), colour, covers);
    }
}

// Only views of a few columns cut the outline here: a band of whole rows
// cuts it as it is built (SetBandReach), at the cost of no copy.
agg::path_storage& RenderBuffer::FillOutline()
{
    if (!LimitsColumns() || measuring) return path;
    areaFilter.SetArea(bandLeft, bandTop, bandRight, bandBottom);
    return areaFilter.ForFill(path, areaPath) ? areaPath : path;
}

agg::path_storage& RenderBuffer::StrokeOutline(double strokeWidth, int32_t join)
{
    if (!LimitsColumns() || measuring) return path;
    areaFilter.SetArea(bandLeft, bandTop, bandRight, bandBottom);
    return areaFilter.ForStroke(path, strokeWidth, JoinFor(join) == agg::miter_join, kMiterLimit, areaPath)
               ? areaPath
               : path;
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
    PixelFormat format(rows, record);
    BaseRenderer renderer(format);
    ClipToColumns(renderer);
    agg::path_storage& outline = FillOutline();
    // In a small view a large shape often covers everything: its pixels are
    // blended at full cover, as its scanlines would blend them.
    if (LimitsColumns() && AreaPathFilter::FillCovers(outline, bandLeft, bandTop, bandRight, bandBottom)) {
        BlendWholeView(renderer, FillColor(colour));
        return;
    }
    ResetRasterizer();
    {
        const band_cells::Limit onlyOurRows = BandCellRows();
        rasterizer.add_path(outline);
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
    if (record) {
        record->MarkDirect();
        return;
    }
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0 || PathMissesBand(0.0)) return;
    // The outline's box in the picture's own orientation: the picture is
    // scaled to cover it in both directions and centred on it, so it covers
    // the whole outline at any turn (the middle of the unturned box is not
    // that centre once a lopsided outline is turned).
    agg::trans_affine unturn = agg::trans_affine_rotation(-angle);
    agg::conv_transform<agg::path_storage> unturned(path, unturn);
    double u1, v1, u2, v2;
    if (!agg::bounding_rect_single(unturned, 0, &u1, &v1, &u2, &v2)) return;
    const double s = std::max((u2 - u1) / w, (v2 - v1) / h);
    if (!(s > 0.0) || !Finite(s)) return;
    agg::trans_affine place = agg::trans_affine_translation(-w / 2, -h / 2);
    place *= agg::trans_affine_scaling(s);
    place *= agg::trans_affine_translation((u1 + u2) / 2, (v1 + v2) / 2);
    place *= agg::trans_affine_rotation(angle);
    place.invert();

    using Source = agg::pixfmt_argb32;
    // Samples that round just past the picture's edge (the pipeline keeps
    // 1/256 of a picture pixel, which at close zoom is less than one buffer
    // pixel), and the anti-aliased rim of the outline, take the nearest
    // edge pixel: the picture covers the outline, so nothing in it is left
    // unpainted.
    using Accessor = agg::image_accessor_clone<Source>;
    using Interpolator = agg::span_interpolator_linear<>;
    using SpanGenerator = agg::span_image_filter_rgba_nn<Accessor, Interpolator>;
    Source source(picture);
    Accessor accessor(source);
    Interpolator interpolator(place);
    SpanGenerator spans(accessor, interpolator);
    agg::span_allocator<agg::rgba8> allocator;
    PremultipliedFormat format(rows);
    PremultipliedRenderer renderer(format);
    ClipToColumns(renderer);
    ResetRasterizer();
    {
        // The whole outline, not the part a view of a few columns needs: the
        // interpolator steps along each span from its start, so a span that
        // starts elsewhere would take other picture pixels.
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
        PixelFormat format(rows, record);
        BaseRenderer renderer(format);
        ClipToColumns(renderer);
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
            // Cut to the buffer, also in a view of a few columns: the dashes
            // of a piece are placed by its phase, which is rounded otherwise
            // than a walk along the whole outline, so a view cutting its own
            // pieces would place some dash ends a shade off the whole
            // picture's.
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
            rasterise(StrokeOutline(clampedWidth, style->join));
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

void RenderBuffer::ReplaySpans(const SpanRecord& from, size_t object)
{
    from.Replay(object, pixels, stride, bandTop, bandBottom, bandLeft, bandRight);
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
    if (record) {
        record->MarkDirect();
        return;
    }
    if (static_cast<int32_t>(y) >= bandTop && static_cast<int32_t>(y) < bandBottom &&
        static_cast<int32_t>(x) >= bandLeft && static_cast<int32_t>(x) < bandRight) {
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
// Measuring

namespace {

// Widens the span [low, high) (empty when low >= high) by [from, to).
void Widen(double& low, double& high, double from, double to)
{
    if (!(from < to)) return;
    if (low >= high) {
        low = from;
        high = to;
        return;
    }
    low = std::min(low, from);
    high = std::max(high, to);
}

} // namespace

void RenderBuffer::ReachRows(double top, double bottom) { Widen(reachedTop, reachedBottom, top, bottom); }

void RenderBuffer::ReachPath(double reach)
{
    double x1, y1, x2, y2;
    if (!agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2)) return;
    // The same margins as PathMissesBand, so that a band the measure
    // leaves out would have left the path out itself.
    ReachRows(y1 - reach - 1.0, y2 + reach + 2.0);
    ReachColumns(x1 - reach - 1.0, x2 + reach + 2.0);
}

void RenderBuffer::ReachColumns(double left, double right) { Widen(reachedLeft, reachedRight, left, right); }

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
