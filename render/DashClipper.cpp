/*
 * Shortens the parts of a path that lie outside an enlarged view box, while keeping the dash phase
 * of the parts inside. Clip splits the path into sub-paths, and ClipSubPath copies the stretches
 * inside the box and measures the length walked outside. Detour then joins an exit to the next
 * entry by a route around a slightly larger outer box. That route has the same length as the
 * skipped run modulo the dash period, so dashes resume where they would have been.
 */
#include "render/DashClipper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDetourGap = 4.0;

double Distance(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

} // namespace

// A view 800 wide with reach 50 gives a box from -50 to 850 and an outer box from -54 to 854. The
// outer box is computed from the inner one, so x1 to y2 must be declared before ox1 to oy2. The
// period must be above zero, since lengths are taken modulo it.
DashClipper::DashClipper(double viewWidth, double viewHeight, double reach, double period)
    : x1(-reach), y1(-reach), x2(viewWidth + reach), y2(viewHeight + reach),
      ox1(x1 - kDetourGap), oy1(y1 - kDetourGap), ox2(x2 + kDetourGap), oy2(y2 + kDetourGap),
      gap(kDetourGap), period(period)
{
}

bool DashClipper::Inside(Vec p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }

// Testing vertices is enough: the box is convex, so a segment between two inside points cannot
// leave it.
bool DashClipper::Needed(const agg::path_storage& path) const
{
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        if (agg::is_vertex(path.vertex(i, &x, &y)) && !Inside(Vec{x, y})) return true;
    }
    return false;
}

void DashClipper::Clip(const agg::path_storage& path, agg::path_storage& out) const
{
    // Clears the output before reading the input, so the two must be different objects.
    out.remove_all();
    std::vector<Vec> sub;
    bool closed = false;
    auto flush = [&]() {
        // A closed outline is dashed round through its closing edge: walk it
        // as an open one that returns to its start.
        if (closed && sub.size() > 1) sub.push_back(sub.front());
        if (!sub.empty()) ClipSubPath(sub.data(), unsigned(sub.size()), out);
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
    // The last sub-path has no following move_to to flush it.
    flush();
}

// Needs at least one vertex. A sub-path that misses the box adds nothing, and the tail after a
// final exit is dropped, since no later dash depends on it.
void DashClipper::ClipSubPath(const Vec* v, unsigned n, agg::path_storage& out) const
{
    bool inside = Inside(v[0]);
    bool haveExit = false; // the last stretch left the box at 'exit'
    Vec exit{0, 0};
    double outsideRun = 0.0;
    if (inside) {
        out.move_to(v[0].x, v[0].y);
    }
    for (unsigned i = 0; i + 1 < n; ++i) {
        const Vec a = v[i];
        const Vec b = v[i + 1];
        const double length = Distance(a.x, a.y, b.x, b.y);
        if (inside && Inside(b)) {
            out.line_to(b.x, b.y);
            continue;
        }
        // Liang-Barsky: the part of a -> b inside the box.
        const double dx = b.x - a.x, dy = b.y - a.y;
        double lo = 0.0, hi = 1.0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - x1, x2 - a.x, a.y - y1, y2 - a.y};
        bool misses = false;
        for (int k = 0; k < 4 && !misses; ++k) {
            // Parallel to this pair of sides: there is no crossing to compute, just a test of
            // which side the segment is on.
            if (p[k] == 0.0) {
                misses = q[k] < 0.0;
                continue;
            }
            // For a box from x = 0 to 100 and a segment from x = -100 to 300, lo becomes 0.25 and
            // hi 0.5.
            const double t = q[k] / p[k];
            if (p[k] < 0.0) lo = std::max(lo, t);
            else hi = std::min(hi, t);
        }
        if (misses || lo > hi) {
            outsideRun += length;
            continue;
        }
        if (!inside) {
            const Vec entry{a.x + dx * lo, a.y + dy * lo};
            outsideRun += length * lo;
            if (haveExit) {
                Detour(exit, entry, outsideRun, out);
            } else {
                // The sub-path began outside: start it on a lead-in whose
                // length keeps the dash phase at the entry.
                const Vec push = Outward(entry);
                // With 47 walked outside and a period of 10, a lead-in of 7 brings the dashes to
                // the entry in the same phase.
                const double lead = std::fmod(outsideRun, period);
                out.move_to(entry.x + push.x * lead, entry.y + push.y * lead);
            }
            // Detour already ends at the entry; repeating the point adds no length.
            out.line_to(entry.x, entry.y);
            inside = true;
        }
        if (hi < 1.0) {
            exit = Vec{a.x + dx * hi, a.y + dy * hi};
            out.line_to(exit.x, exit.y);
            haveExit = true;
            inside = false;
            // Starts a new count with the rest of this segment; later segments that miss the box
            // add to it.
            outsideRun = length * (1.0 - hi);
        } else {
            out.line_to(b.x, b.y);
        }
    }
}

DashClipper::Vec DashClipper::Outward(Vec p) const
{
    // The normal of the box side the point lies on (the nearest side).
    const double d[4] = {std::fabs(p.x - x1), std::fabs(x2 - p.x), std::fabs(p.y - y1), std::fabs(y2 - p.y)};
    int side = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[side]) side = k;
    static const Vec normals[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    return normals[side];
}

double DashClipper::PerimeterPosition(Vec p) const
{
    // Position along the outer box's edge, clockwise from its top left
    // corner; the point's nearest side decides, so rounding cannot misplace it.
    const double w = ox2 - ox1, h = oy2 - oy1;
    // Ordered top, right, bottom, left to match the walk, unlike the order in Outward. In an outer
    // box 100 wide and 50 high, a bottom point 30 from the right edge is at 100 + 50 + 30 = 180.
    const double d[4] = {std::fabs(p.y - oy1), std::fabs(ox2 - p.x), std::fabs(oy2 - p.y), std::fabs(p.x - ox1)};
    int side = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[side]) side = k;
    const double clampedX = std::min(std::max(p.x, ox1), ox2);
    const double clampedY = std::min(std::max(p.y, oy1), oy2);
    switch (side) {
    case 0: return clampedX - ox1;
    case 1: return w + (clampedY - oy1);
    case 2: return w + h + (ox2 - clampedX);
    default: return 2 * w + h + (oy2 - clampedY);
    }
}

// The inverse of PerimeterPosition, for s from 0 to the full perimeter.
DashClipper::Vec DashClipper::PerimeterPoint(double s) const
{
    const double w = ox2 - ox1, h = oy2 - oy1;
    if (s <= w) return Vec{ox1 + s, oy1};
    if (s <= w + h) return Vec{ox2, oy1 + (s - w)};
    if (s <= 2 * w + h) return Vec{ox2 - (s - w - h), oy2};
    return Vec{ox1, oy2 - (s - 2 * w - h)};
}

void DashClipper::Detour(Vec exit, Vec entry, double runLength, agg::path_storage& out) const
{
    const Vec outExit = Outward(exit);
    const Vec outEntry = Outward(entry);
    const Vec from{exit.x + outExit.x * gap, exit.y + outExit.y * gap};
    const Vec to{entry.x + outEntry.x * gap, entry.y + outEntry.y * gap};
    const double w = ox2 - ox1, h = oy2 - oy1;
    const double total = 2 * (w + h);
    const double sFrom = PerimeterPosition(from);
    const double sTo = PerimeterPosition(to);
    // Adding total keeps the dividend from going negative. With a perimeter of 300, going from 280
    // to 20 is 40 clockwise, so that way is chosen over 260 back.
    const double forward = std::fmod(sTo - sFrom + total, total);
    const bool goForward = forward <= total - forward;
    const double along = goForward ? forward : total - forward;

    // A spur straight out and back makes up the length the dash phase needs.
    double spare = std::fmod(runLength - (2 * gap + along), period);
    // fmod keeps the sign of a run shorter than the detour. For period 10, run 20 and along 50, 20
    // - 58 leaves -8, so spare becomes 2 and the detour measures 60, equal to 20 modulo 10.
    if (spare < 0) spare += period;
    out.line_to(from.x, from.y);
    if (spare > 0) {
        out.line_to(from.x + outExit.x * spare / 2, from.y + outExit.y * spare / 2);
        out.line_to(from.x, from.y);
    }

    // The corners passed on the way, in walking order.
    const double corners[4] = {0.0, w, w + h, 2 * w + h};
    double offsets[4];
    int order[4];
    int passed = 0;
    for (int k = 0; k < 4; ++k) {
        const double off = goForward ? std::fmod(corners[k] - sFrom + total, total)
                                     : std::fmod(sFrom - corners[k] + total, total);
        // Strict bounds leave out a corner that coincides with either end of the walk.
        if (off > 0.0 && off < along) {
            int i = passed++;
            // Insertion sort by distance walked, since a walk may start on any side and go either
            // way.
            while (i > 0 && offsets[i - 1] > off) {
                offsets[i] = offsets[i - 1];
                order[i] = order[i - 1];
                --i;
            }
            offsets[i] = off;
            order[i] = k;
        }
    }
    for (int i = 0; i < passed; ++i) {
        const Vec corner = PerimeterPoint(corners[order[i]]);
        out.line_to(corner.x, corner.y);
    }
    out.line_to(to.x, to.y);
    out.line_to(entry.x, entry.y);
}
