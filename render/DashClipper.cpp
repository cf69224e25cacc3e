/*
 * Cuts an outline down to the stretches near a view rectangle by working in one dimension, where a
 * position is a length along its sub-path. Clip splits the path into sub-paths; ClipSubPath
 * collects intervals of length from the segments and joins that come near, sorts and merges them,
 * and rebuilds each as a path for the callback. Needed is a separate test that Clip does not make
 * itself, so the choice is the caller's. Nothing is kept from one call to the next.
 */
#include "render/DashClipper.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels of rounding around every reach.
constexpr double kMargin = 2.0;
// Outlines that keep within this far of the buffer, beyond their join
// reach, cost few dashes and are dashed whole.
constexpr double kNearBeyondReach = 4096.0;

} // namespace

DashClipper::DashClipper(double viewWidth, double viewHeight, const Reach& reach, double period)
    : DashClipper(0.0, 0.0, viewWidth, viewHeight, reach, period)
{
}

DashClipper::DashClipper(double left, double top, double right, double bottom, const Reach& reach, double period)
    : left(left), top(top), right(right), bottom(bottom), reach(reach), period(period)
{
}

// Gives 0 inside the view or on its edge. For a view of 100 x 100 the point (130, 140) lies 30 and
// 40 outside, so 50 away.
double DashClipper::DistanceToView(Vec p) const
{
    const double dx = std::max({0.0, left - p.x, p.x - right});
    const double dy = std::max({0.0, top - p.y, p.y - bottom});
    return std::hypot(dx, dy);
}

bool DashClipper::Needed(const agg::path_storage& path) const
{
    // The limit on the reach keeps a huge join from hiding distant vertices: with a join reach of
    // 10000 this is 4098, so a vertex 5000 pixels out still asks for clipping.
    const double near = std::min(std::max(reach.join, reach.halfWidth + reach.cap), kNearBeyondReach) + kMargin;
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        if (agg::is_vertex(path.vertex(i, &x, &y)) && DistanceToView(Vec{x, y}) > near) return true;
    }
    return false;
}

void DashClipper::Clip(const agg::path_storage& path,
                       const std::function<void(agg::path_storage&, double)>& paint) const
{
    std::vector<Vec> sub;
    bool closed = false;
    auto flush = [&]() {
        // A lone vertex has no segment to dash and is dropped.
        if (sub.size() > 1) ClipSubPath(sub, closed, paint);
        sub.clear();
        closed = false;
    };
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        const unsigned cmd = path.vertex(i, &x, &y);
        if (agg::is_move_to(cmd)) {
            flush();
            sub.push_back(Vec{x, y});
        } else if (agg::is_vertex(cmd)) {
            sub.push_back(Vec{x, y});
        } else if (agg::is_end_poly(cmd) && agg::is_closed(cmd)) {
            closed = true;
        }
    }
    // No move follows the last sub-path to flush it.
    flush();
}

// The length must be above 0, as the direction is divided by it. With a view of 100 x 100 and a
// half width and cap of 5, the segment (-1000, 50) to (1000, 50) sees the corners at s = 1000 and
// 1100 and keeps 993 to 1107.
void DashClipper::AddSegmentSpan(Vec a, Vec b, double start, double length, std::vector<Span>& spans) const
{
    const double dx = (b.x - a.x) / length, dy = (b.y - a.y) / length;
    // The view's corners along the segment (s) and across it (t).
    double minS = 0, maxS = 0, minT = 0, maxT = 0;
    const Vec corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int k = 0; k < 4; ++k) {
        const double cx = corners[k].x - a.x, cy = corners[k].y - a.y;
        const double s = cx * dx + cy * dy, t = cy * dx - cx * dy;
        if (k == 0 || s < minS) minS = s;
        if (k == 0 || s > maxS) maxS = s;
        if (k == 0 || t < minT) minT = t;
        if (k == 0 || t > maxT) maxT = t;
    }
    const double across = reach.halfWidth + kMargin;
    if (maxT < -across || minT > across) return;
    const double lo = std::max(0.0, minS - reach.cap - kMargin);
    const double hi = std::min(length, maxS + reach.cap + kMargin);
    // lo exceeds hi when the view lies wholly before or beyond the segment.
    if (lo <= hi) spans.push_back(Span{start + lo, start + hi});
}

void DashClipper::ClipSubPath(const std::vector<Vec>& given, bool closed,
                              const std::function<void(agg::path_storage&, double)>& paint) const
{
    // A closed outline is dashed round through its closing edge: walk it as
    // an open one that returns to its start.
    std::vector<Vec> v = given;
    if (closed) v.push_back(v.front());
    const size_t n = v.size();
    std::vector<double> at(n, 0.0); // length from the start to each vertex
    for (size_t i = 1; i < n; ++i) at[i] = at[i - 1] + std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
    const double total = at[n - 1];

    std::vector<Span> spans;
    const double aroundJoin = reach.longestDash + kMargin;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double length = at[i + 1] - at[i];
        if (length > 0.0) AddSegmentSpan(v[i], v[i + 1], at[i], length, spans);
        // The dash through a vertex whose join can reach the view is kept
        // whole, with the vertex's neighbours.
        const bool joins = i + 2 < n || closed;
        if (joins && DistanceToView(v[i + 1]) <= reach.join + kMargin) {
            spans.push_back(Span{at[i + 1] - aroundJoin, at[i + 1] + aroundJoin});
            // The closing vertex is also the start, so a join there needs the first stretch of the
            // outline as well as the last.
            if (closed && i + 2 == n) spans.push_back(Span{0.0, aroundJoin});
        }
    }
    if (spans.empty()) return;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });

    agg::path_storage piece;
    size_t segment = 0;
    // The segment index moves forward only, so lengths must be asked for in rising order; the
    // sorted, merged spans ensure that.
    auto pointAt = [&](double s) {
        while (segment + 2 < n && at[segment + 1] < s) ++segment;
        const double length = at[segment + 1] - at[segment];
        if (s <= at[segment] || length <= 0.0) return v[segment];
        if (s >= at[segment + 1]) return v[segment + 1];
        const double f = (s - at[segment]) / length;
        return Vec{v[segment].x + (v[segment + 1].x - v[segment].x) * f,
                   v[segment].y + (v[segment + 1].y - v[segment].y) * f};
    };
    for (size_t k = 0; k < spans.size();) {
        double from = std::max(0.0, spans[k].from);
        double to = std::min(total, spans[k].to);
        // Overlapping or touching spans become one piece, or their shared dashes would be painted
        // twice: 10 to 50 and 40 to 90 give 10 to 90.
        for (++k; k < spans.size() && spans[k].from <= to; ++k) to = std::max(to, std::min(total, spans[k].to));
        if (from > to) continue;
        piece.remove_all();
        const Vec first = pointAt(from);
        piece.move_to(first.x, first.y);
        // This must run before pointAt(to), which moves the segment index on from where the piece
        // starts.
        for (size_t i = segment + 1; i + 1 < n && at[i] < to; ++i)
            if (at[i] > from) piece.line_to(v[i].x, v[i].y);
        const Vec last = pointAt(to);
        piece.line_to(last.x, last.y);
        // A piece cut at 250 with a period of 30 starts 10 into the pattern. The path is reused
        // for the next piece, so its contents last only for this call.
        paint(piece, from == 0.0 ? 0.0 : std::fmod(from, period));
    }
}
