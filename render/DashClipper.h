#pragma once

#include <agg_path_storage.h>

// A stage before the dash generator for outlines that reach far beyond the
// buffer. The dash generator walks every dash of the whole outline, so a
// dashed line thousands of kilometres long at high zoom would cost millions
// of dashes although only a few can be seen.
//
// Outside a box around the view (the view grown by the farthest a stroke
// can reach: its miter extent) nothing shows, so every stretch of a sub-path
// that runs outside that box is replaced by a short detour outside it whose
// length is the same modulo the dash period. The dashes inside the box then
// keep exactly their phase, and each detour costs at most about half the
// box's perimeter in dashes.
class DashClipper {
public:
    // viewWidth x viewHeight is the buffer; reach how far outside it a
    // stroke can still paint into it; period the dash pattern's length.
    DashClipper(double viewWidth, double viewHeight, double reach, double period);

    // True when some vertex of the path lies outside the box, so that Clip
    // is worth its work.
    bool Needed(const agg::path_storage& path) const;

    // out = path with every outside stretch replaced (moves, lines and
    // closes only, as the render buffer's paths are).
    void Clip(const agg::path_storage& path, agg::path_storage& out) const;

private:
    struct Vec {
        double x, y;
    };

    bool Inside(Vec p) const;
    void ClipSubPath(const Vec* v, unsigned n, agg::path_storage& out) const;
    void Detour(Vec exit, Vec entry, double runLength, agg::path_storage& out) const;
    Vec Outward(Vec onBox) const;
    double PerimeterPosition(Vec onOuter) const;
    Vec PerimeterPoint(double s) const;

    double x1, y1, x2, y2;           // the box outside which nothing shows
    double ox1, oy1, ox2, oy2;       // where detours run, a little further out
    double gap;                      // distance between the two
    double period;
};
