#pragma once

#include <functional>
#include <vector>

#include <agg_path_storage.h>

// A stage before the dash generator for outlines that reach far beyond the
// buffer. The dash generator walks every dash of the whole outline, so a
// dashed line thousands of kilometres long at high zoom, or a stroke so wide
// that the buffer sees only a sliver of it, would cost millions of dashes
// although only a few can be seen.
//
// A dash can paint into the buffer only where the buffer lies within its
// reach: across the outline within half the stroke's width, along it within
// its cap (half the width for round caps, nothing for butt ends), and
// around a vertex within its join. So the clipper keeps, of every sub-path,
// only the stretches where a dash could reach the buffer, and hands each
// stretch on as a piece of its own together with its dash phase (its length
// from the start of the sub-path, within one period), so that the dashes of
// each piece fall exactly where they fall on the whole outline. Pieces are
// cut only where nothing drawn can reach the buffer, so a cut end paints
// nothing there either.
class DashClipper {
public:
    struct Reach {
        double halfWidth = 0.0;   // half the stroke's width in pixels
        double cap = 0.0;         // how far a cap reaches beyond a dash's end
        double join = 0.0;        // how far a join reaches from its vertex
        double longestDash = 0.0; // the pattern's longest dash
    };

    // viewWidth x viewHeight is the buffer; period the dash pattern's length.
    DashClipper(double viewWidth, double viewHeight, const Reach& reach, double period);
    // The view [left, right) x [top, bottom) of a buffer.
    DashClipper(double left, double top, double right, double bottom, const Reach& reach, double period);

    // True when some vertex lies so far outside the buffer that clipping is
    // worth its work; outlines near the buffer go to the dasher whole.
    bool Needed(const agg::path_storage& path) const;

    // Calls paint once per piece, in the order of the outline, with the
    // piece (a path of one sub-path, moves and lines only) and the dash
    // phase it starts at.
    void Clip(const agg::path_storage& path,
              const std::function<void(agg::path_storage& piece, double phase)>& paint) const;

private:
    struct Vec {
        double x, y;
    };
    struct Span {
        double from, to;
    };

    void ClipSubPath(const std::vector<Vec>& v, bool closed,
                     const std::function<void(agg::path_storage&, double)>& paint) const;
    // The stretch of segment a -> b (at length start of the sub-path) whose
    // dashes can reach the view.
    void AddSegmentSpan(Vec a, Vec b, double start, double length, std::vector<Span>& spans) const;
    double DistanceToView(Vec p) const;

    double left, top, right, bottom;
    Reach reach;
    double period;
};
