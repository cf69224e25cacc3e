/*
 * Cuts an outline down to what a small view needs by dropping the middle of vertex runs that lie
 * beyond one side of it. Both entry points pass an optional Stroke to one pass that splits the
 * path into sub-paths, marks each vertex with the sides it lies beyond, and copies its runs whole
 * or shortened. SetArea has to come first, as the marks are measured against the stored rectangle.
 * FillCovers uses none of that state and tests a rectangle of its own.
 */
#include "render/AreaPathFilter.h"

#include <algorithm>
#include <cmath>

namespace {

// Antialiased edges and the rasteriser's rounding to its sub-pixels.
constexpr double kEdgePixels = 2.0;
// A stroke's end reaches half its width (butt and round caps); the rest is
// for the rounding of the stroker's own arithmetic.
constexpr double kCapReach = 1.5;
// Round and bevelled joins reach half the width; inner joins are cut at
// 1.01 half widths by the stroker.
constexpr double kBluntJoinReach = 1.05;
constexpr double kJoinSlack = 0.05;
// Two vertices this close may be one for the stroker, which then joins
// other neighbours: a run is kept whole around them.
constexpr double kSamePoint = 1e-9;

constexpr unsigned kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8;

bool Near(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) <= kSamePoint && std::fabs(ay - by) <= kSamePoint;
}

} // namespace

void AreaPathFilter::SetArea(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

bool AreaPathFilter::ForFill(const agg::path_storage& in, agg::path_storage& out)
{
    return Filter(in, nullptr, out);
}

bool AreaPathFilter::ForStroke(const agg::path_storage& in, double width, bool sharpJoins, double miterLimit,
                               agg::path_storage& out)
{
    // The absolute width keeps the reach from going negative, and the limit is at least 1 because
    // even a straight join reaches half the width.
    const Stroke stroke{std::fabs(width) / 2.0, sharpJoins, std::max(1.0, miterLimit)};
    return Filter(in, &stroke, out);
}

unsigned AreaPathFilter::SidesBeyond(double x, double y, double reach) const
{
    // With left at 100 and a reach of 5 the margin is 7: x = 92 sets kLeft, x = 93 does not. A
    // point off a corner gets two bits.
    const double margin = reach + kEdgePixels;
    unsigned s = 0;
    if (x < left - margin) s |= kLeft;
    if (x > right + margin) s |= kRight;
    if (y < top - margin) s |= kAbove;
    if (y > bottom + margin) s |= kBelow;
    return s;
}

double AreaPathFilter::JoinReach(const Vertex& before, const Vertex& at, const Vertex& after, const Stroke& stroke)
{
    if (!stroke.sharp) return stroke.half * kBluntJoinReach;
    const double ax = at.x - before.x, ay = at.y - before.y;
    const double bx = after.x - at.x, by = after.y - at.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // Without a direction for one edge the turn is unknown, so the farthest reach the limit allows
    // is assumed. A closed outline that repeats its first point at the end comes through here.
    if (!(la > kSamePoint) || !(lb > kSamePoint)) return stroke.half * (stroke.limit + kJoinSlack);
    // A miter reaches half the width over the sine of half the angle
    // between the two edges, which is the cosine of half the turn.
    const double cosTurn = std::max(-1.0, std::min(1.0, (ax * bx + ay * by) / (la * lb)));
    const double cosHalfTurn = std::sqrt((1.0 + cosTurn) / 2.0);
    // For a right angle and limit 4 the cosine is 0.707 and the product 2.83, so the miter is 1.41
    // and the reach 1.46 half widths. Testing the product first keeps a full reversal, where the
    // cosine is 0, from dividing by zero.
    const double miter = cosHalfTurn * stroke.limit > 1.0 ? 1.0 / cosHalfTurn : stroke.limit;
    return stroke.half * (std::max(miter, kBluntJoinReach) + kJoinSlack);
}

bool AreaPathFilter::ChordStaysBeyond(const Vertex& a, const Vertex& f, const Vertex& t, const Vertex& b,
                                      unsigned runSides, const Stroke* stroke) const
{
    if (!stroke) return true;
    if (Near(a.x, a.y, f.x, f.y) || Near(f.x, f.y, t.x, t.y) || Near(t.x, t.y, b.x, b.y)) return false;
    const unsigned atFrom = SidesBeyond(f.x, f.y, JoinReach(a, f, t, *stroke));
    const unsigned atTo = SidesBeyond(t.x, t.y, JoinReach(f, t, b, *stroke));
    // The run and both new joins must share one side; left for one join and above for the other
    // gives 0, and the run stays whole.
    return (runSides & atFrom & atTo) != 0;
}

void AreaPathFilter::FilterSubPath(const agg::path_storage& in, size_t first, size_t end, bool closed,
                                   const Stroke* stroke, agg::path_storage& out)
{
    const auto at = [&in](size_t index) {
        Vertex v;
        v.cmd = in.vertex(unsigned(index), &v.x, &v.y);
        return v;
    };
    const size_t count = end - first;
    sides.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vertex v = at(first + i);
        double reach = 0.0;
        if (stroke) {
            const bool end = !closed && (i == 0 || i + 1 == count);
            if (end || count < 3) {
                // One or two vertices make no ordinary join, so they get the largest reach instead
                // of the cap's.
                reach = stroke->half * (count < 3 ? stroke->limit + kJoinSlack : kCapReach);
            } else {
                const Vertex before = at(first + (i == 0 ? count - 1 : i - 1));
                const Vertex after = at(first + (i + 1 == count ? 0 : i + 1));
                reach = JoinReach(before, v, after, *stroke);
            }
        }
        sides[i] = uint8_t(SidesBeyond(v.x, v.y, reach));
    }
    size_t a = 0;
    while (a < count) {
        // The longest run from a whose vertices all lie beyond one side.
        unsigned common = sides[a];
        // The common sides narrow as the run grows: left and above, then left, leaves left; a
        // vertex that is only above then starts a new run. Runs do not wrap round a closed
        // sub-path's start, which only keeps a few more vertices.
        size_t b = a;
        while (common != 0 && b + 1 < count && (common & sides[b + 1]) != 0) common &= sides[++b];
        // Four vertices stay, so five (b - a = 4) is the shortest run that loses one.
        const bool shorten =
            common != 0 && b - a >= 4 &&
            ChordStaysBeyond(at(first + a), at(first + a + 1), at(first + b - 1), at(first + b), common, stroke);
        for (size_t i = a; i <= b; ++i) {
            // A run from 10 to 20 writes 10, 11, 19 and 20. Vertex a is always written, so the
            // sub-path's move survives.
            if (shorten && i == a + 2) i = b - 1;
            const Vertex v = at(first + i);
            if (agg::is_move_to(v.cmd))
                out.move_to(v.x, v.y);
            else
                out.line_to(v.x, v.y);
        }
        a = b + 1;
    }
}

bool AreaPathFilter::Filter(const agg::path_storage& in, const Stroke* stroke, agg::path_storage& out)
{
    // Emptied before in is read, so in and out must be different objects.
    out.remove_all();
    const unsigned total = in.total_vertices();
    size_t subPath = 0;
    bool open = false;
    for (unsigned i = 0; i < total; ++i) {
        double x, y;
        const unsigned cmd = in.vertex(i, &x, &y);
        if (agg::is_move_to(cmd)) {
            if (open) FilterSubPath(in, subPath, i, false, stroke, out);
            subPath = i;
            open = true;
        } else if (agg::is_line_to(cmd)) {
            // A line with no move before it starts where the last one ended.
            if (!open) {
                out.remove_all();
                return false;
            }
        } else if (agg::is_end_poly(cmd)) {
            if (open) FilterSubPath(in, subPath, i, agg::is_closed(cmd), stroke, out);
            open = false;
            // end_poly adds the command itself, so only the close and orientation flags are handed
            // on.
            out.end_poly(cmd & ~unsigned(agg::path_cmd_mask));
        } else {
            out.remove_all();
            return false;
        }
    }
    if (open) FilterSubPath(in, subPath, total, false, stroke, out);
    return true;
}

namespace {

// Whether the segment comes into the rectangle (Liang and Barsky's clip).
bool SegmentMeetsRect(double x0, double y0, double x1, double y1, double left, double top, double right,
                      double bottom)
{
    double from = 0.0, to = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        // From (-5, 5) to (5, 5) against a square from 0 to 10, the left side raises from to 0.5
        // and the right side's 1.5 leaves to at 1, so they meet. Touching counts as meeting.
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to) return false;
    }
    return true;
}

} // namespace

bool AreaPathFilter::FillCovers(const agg::path_storage& outline, double left, double top, double right,
                                double bottom)
{
    // A pixel of rounding and the cells the rasteriser shares with the
    // pixels around them.
    constexpr double kNear = 1.5;
    const double l = left - kNear, t = top - kNear, r = right + kNear, b = bottom + kNear;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    int winding = 0;
    double startX = 0.0, startY = 0.0, lastX = 0.0, lastY = 0.0;
    bool open = false;
    auto edge = [&](double x0, double y0, double x1, double y1) {
        // Any edge this near ends the test, so the winding found at the centre holds for the whole
        // rectangle.
        if (SegmentMeetsRect(x0, y0, x1, y1, l, t, r, b)) return false;
        const double cross = (x1 - x0) * (cy - y0) - (cx - x0) * (y1 - y0);
        // Counts signed crossings of row cy to the right of the centre. The half-open test on y
        // keeps a vertex exactly on cy from counting twice where the outline passes through it.
        if (y0 <= cy && y1 > cy && cross > 0.0) ++winding;
        if (y1 <= cy && y0 > cy && cross < 0.0) --winding;
        return true;
    };
    const unsigned total = outline.total_vertices();
    for (unsigned i = 0; i < total; ++i) {
        double x, y;
        const unsigned cmd = outline.vertex(i, &x, &y);
        if (agg::is_move_to(cmd)) {
            if (open && !edge(lastX, lastY, startX, startY)) return false;
            startX = lastX = x;
            startY = lastY = y;
            open = true;
        } else if (agg::is_line_to(cmd)) {
            if (!open || !std::isfinite(x) || !std::isfinite(y)) return false;
            if (!edge(lastX, lastY, x, y)) return false;
            lastX = x;
            lastY = y;
        } else if (agg::is_end_poly(cmd)) {
            if (open && !edge(lastX, lastY, startX, startY)) return false;
            open = false;
        } else {
            return false;
        }
    }
    if (open && !edge(lastX, lastY, startX, startY)) return false;
    // Sub-paths that wind opposite ways round the centre cancel to 0, and an empty outline also
    // gives 0: neither covers.
    return winding != 0;
}
